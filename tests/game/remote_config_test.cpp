// The remote configuration read against the local HTTPS server of tools/ (its own CA, on 127.0.0.1): which
// settings are copied from which documents, when the compensation is granted, and that every kind of answer,
// or none, is reported exactly once.
#include "CCLost.h"
#include "LostObserver.h"
#include "PackageId.h"
#include "ServerUrls.h"
#include "game/support/config_server.h"
#include "game/support/game_fixture.h"

#include "engine/http_client.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;

constexpr const char* kPlayer = "player-7";
// A namespace-scope constant filled by a call, so configPath() runs during static initialization,
// before main() and before the fixture has looked at the server. It must not depend on the server
// being up.
const std::string kConfigPath = testsupport::ConfigServer::configPath();

engine::SettingsStore* store()
{
    return engine::SettingsStore::getInstance();
}

// Notes what the request reports.
class ReportLog : public LostObserver {
public:
    virtual ~ReportLog() = default;
    // The record arrives by value and is stored, so tests can inspect it after the request that
    // delivered it has been released.
    void onLostSuccess(UserInfo record) override { granted.push_back(record); }
    void onLostFail(std::string text) override { failures.push_back(text); }
    // Counts both kinds of report together. ask() waits for this to leave 0, and the tests then
    // compare it, or the two lists, with exactly one report, so a request that reports both a
    // grant and a failure is caught.
    std::size_t reports() const { return granted.size() + failures.size(); }

    std::vector<UserInfo> granted;
    std::vector<std::string> failures;
};

// The settings a configuration may write, as they stand.
struct Copies {
    // An empty optional means the key is not in the store at all, which is different from a stored
    // 0. That lets a case tell "left alone" from "written as zero".
    std::optional<int> ld, srv, amazon, jr, amzVideo, cfgVer;
    std::optional<std::string> httpsrv;

    static Copies read()
    {
        const auto integer = [](const char* key) -> std::optional<int> {
            // The store hands back the given default for a missing key, so a default that no case
            // stores marks absence. INT_MIN itself would read as absent, so a case that expects it
            // to be copied cannot be checked through this lambda.
            const int absent = INT_MIN;
            const int value = store()->getIntegerForKey(key, absent);
            return value == absent ? std::nullopt : std::optional<int>(value);
        };
        Copies copies;
        copies.ld = integer("ld");
        copies.srv = integer("srv");
        copies.amazon = integer("amazon");
        copies.jr = integer("jr");
        copies.amzVideo = integer("amz_video");
        copies.cfgVer = integer("cfg_ver");
        // Same approach for the text: a document whose httpsrv is literally this marker would be
        // taken for a missing key.
        const std::string absent = "(absent)";
        const std::string text = store()->getStringForKey("httpsrv", absent);
        copies.httpsrv = text == absent ? std::nullopt : std::optional<std::string>(text);
        return copies;
    }
    // Compares all seven optionals, so a setting written unexpectedly fails a case just as a
    // missing one does. A new setting becomes part of the comparison once it is a member, but
    // read() and operator<< must be extended by hand.
    bool operator==(const Copies&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints both sides of a failed
// EXPECT_EQ with it. With only jr and the version set, the output is "ld=- httpsrv=- srv=-
// amazon=- jr=3 amz_video=- cfg_ver=2 ".
std::ostream& operator<<(std::ostream& out, const Copies& copies)
{
    const auto show = [&out](const char* key, const auto& value) {
        out << key << "=";
        if (value) {
            out << *value;
        } else {
            out << "-";
        }
        out << " ";
    };
    show("ld", copies.ld);
    show("httpsrv", copies.httpsrv);
    show("srv", copies.srv);
    show("amazon", copies.amazon);
    show("jr", copies.jr);
    show("amz_video", copies.amzVideo);
    show("cfg_ver", copies.cfgVer);
    return out;
}

// Fixture around one ConfigServer shared by the tests. Both the fresh start and the restart call
// trust() again after starting, because trust is set up per process; a test that starts the game
// by another path has to do the same before it sends a request.
class RemoteConfig : public testsupport::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // A fatal failure in SetUp() keeps the test body from running, so a missing server gives
        // this one message instead of a row of failed requests.
        ASSERT_TRUE(server().running()) << "the pack server did not start";
        server().reset();
        server().trust();
    }
    // A new process with an empty store that trusts the server.
    void freshStart()
    {
        // The empty store also forgets cfg_ver. Without that, a version noted by one case would
        // make a later document with the same version count as already handled.
        startWith({});
        server().trust();
    }
    // A new process on the same store.
    void restartOnTheSameStore()
    {
        // Keeps what the previous process saved, cfg_ver included, which is what the
        // once-per-version rule depends on.
        restartStore();
        server().trust();
    }

    static testsupport::ConfigServer& server() { return testsupport::ConfigServer::shared(); }
    static void serve(const std::string& body) { server().serve(body); }
    static std::string configUrl() { return server().configUrl(); }

    // One request, answered; what it reported.
    ReportLog ask(const std::string& url, const std::string& uid = kPlayer)
    {
        // Declared before the request on purpose: locals are destroyed in reverse order, so this
        // function's hold on the request ends before the log that its delegate pointer refers to
        // goes away.
        ReportLog reports;
        auto lost = engine::Retained<CCLost>::adopt(new CCLost(url, uid));
        lost->setDelegate(&reports);
        lost->query();
        EXPECT_TRUE(awaitAnswer([&reports] { return reports.reports() > 0; }));
        // The wait ends at the first report. Three more frames give a duplicate report time to
        // show up, which the callers' checks for exactly one entry would then catch.
        headless::step(3);
        return reports;
    }
    static bool awaitAnswer(const std::function<bool()>& answered)
    {
        // The condition is tested before each wait, so an answer that is already there costs
        // nothing. The loop gives up after 100 waits of 200 ms, about 20 seconds if each runs its
        // full length; the client's own time-out must be shorter for a silent server to be
        // reported in time.
        for (int wait = 0; wait < 100 && !answered(); ++wait) {
            headless::waitForHandOver(std::chrono::milliseconds(200));
        }
        return answered();
    }
};

// Members without the surrounding braces, so a test can append a version or a player record before
// closing the object. The text must therefore not end in a comma. The six values all differ, so a
// value copied to the wrong key shows up in the comparison.
const char* const kSixKeys = R"("ld": 11, "httpsrv": "https://127.0.0.1:9/packs/", "srv": 12, "amazon": 13, "jr": 1,
                                 "amz_video": 14)";

// The store as it must look after kSixKeys has been copied. The version is passed separately
// because it is written only when the document brings a new one; nullopt expects cfg_ver to stay
// absent.
Copies sixKeysCopied(std::optional<int> cfgVer)
{
    Copies copies;
    copies.ld = 11;
    copies.httpsrv = "https://127.0.0.1:9/packs/";
    copies.srv = 12;
    copies.amazon = 13;
    copies.jr = 1;
    copies.amzVideo = 14;
    copies.cfgVer = cfgVer;
    return copies;
}

// Each copied key costs one flush of the store and a new version costs one more: six keys alone
// give 6, with "ver": 4 they give 7, and "jr" plus "ver" give 2. The log line tells the two ends
// apart: without a version the record step is skipped, with a new version the record is looked for
// and not found.
TEST_F(RemoteConfig, AReadableDocumentIsCopiedKeyByKeyWithOneFlushEach)
{
    struct Case {
        const char* what;
        std::string document;
        Copies copied;
        int flushes;
        const char* logged;
    };
    const Case cases[] = {
        {"six keys, no version", std::string("{") + kSixKeys + "}", sixKeysCopied(std::nullopt), 6,
         "no need to parser cfg, as parsered before"},
        {"six keys and a new version", std::string("{") + kSixKeys + R"(, "ver": 4})", sixKeysCopied(4), 7,
         ">> not need to get lost"},
        {"only some keys", R"({"jr": 3, "ver": 2})", [] {
             // A lambda called on the spot, because the expected state needs only some members set
             // and the case table is built in a single initializer.
             Copies copies;
             copies.jr = 3;
             copies.cfgVer = 2;
             return copies;
         }(), 2, ">> not need to get lost"},
        {"an empty object", "{}", Copies{}, 0, "no need to parser cfg, as parsered before"},
        {"nulls count as absent", R"({"ld": null, "httpsrv": null, "ver": null})", Copies{}, 0,
         "no need to parser cfg, as parsered before"},
        {"comments and blanks around the object", "  /* cfg */ {\"srv\": 5} // end\n", [] {
             Copies copies;
             copies.srv = 5;
             return copies;
         }(), 1, "no need to parser cfg, as parsered before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        serve(c.document);
        // Created after freshStart(), so it watches the file of the store now in use and the
        // writes of the start itself stay out of the count.
        testsupport::StoreFlushes flushes(store()->getFilePath());
        const ReportLog reports = ask(configUrl());
        // A document that was read correctly but holds nothing for the player still ends in
        // onLostFail. The failure callback therefore means "nothing granted", not "nothing
        // copied".
        EXPECT_EQ(reports.failures, std::vector<std::string>{""});
        EXPECT_TRUE(reports.granted.empty());
        EXPECT_EQ(Copies::read(), c.copied);
        EXPECT_EQ(flushes.take(), c.flushes);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(log.contains(">> query success:\n" + c.document));
        // Comparing the whole list, not just looking for one entry, also rules out a second
        // request or a different path.
        EXPECT_EQ(server().requests(), std::vector<std::string>{"GET " + kConfigPath + " 200"}) << "one request";
        restartStore();
        EXPECT_EQ(Copies::read(), c.copied) << "on disk";
    }
}

// Each key is judged by itself: a value of the wrong type is skipped, and the keys beside it are
// still copied. The version follows the same rule, so a text, a fraction or an integer that is too
// large leaves cfg_ver absent.
TEST_F(RemoteConfig, KeysOfAnotherTypeAreLeftAloneAndTheVersionCountsOnlyAsAnInteger)
{
    struct Case {
        const char* what;
        const char* document;
        Copies copied;
    };
    Copies onlySrvAndVersion;
    onlySrvAndVersion.srv = 2;
    onlySrvAndVersion.cfgVer = 3;
    const Case cases[] = {
        {"every key of a wrong type",
         R"({"ld": "11", "httpsrv": 5, "srv": 2.5, "amazon": true, "jr": {"n": 1}, "amz_video": [14], "ver": "9"})",
         Copies{}},
        {"integers beyond 32 bits", R"({"ld": 4294967296, "jr": -2147483649, "ver": 99999999999})", Copies{}},
        {"a text that is not valid text", R"({"httpsrv": "https://\udc00/", "ver": 1.5})", Copies{}},
        {"right and wrong side by side", R"({"ld": "x", "srv": 2, "httpsrv": ["a"], "ver": 3})", onlySrvAndVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        serve(c.document);
        const ReportLog reports = ask(configUrl());
        EXPECT_EQ(reports.failures.size(), 1u);
        EXPECT_EQ(Copies::read(), c.copied);
    }
    // Checked after the loop; the last case alone holds both a wrong ld and a wrong httpsrv, so it
    // can produce both lines.
    EXPECT_TRUE(log.contains(">> cfg key httpsrv ignored: not a text"));
    EXPECT_TRUE(log.contains(">> cfg key ld ignored: not a 32-bit integer"));
}

// A failed transfer or a document that does not parse as a single object must leave the store
// untouched. Copying the keys that came before the error would show in Copies::read() or in the
// flush count.
TEST_F(RemoteConfig, AnUnreadableAnswerIsAFailureThatWritesNothing)
{
    struct Case {
        const char* what;
        const char* document;
        const char* rule;
        const char* logged;
    };
    // A complete document that would write seven settings and grant 100 chips if it were used.
    // Behind an error status or a broken transfer, any use of its content therefore becomes
    // visible.
    const std::string good = std::string("{") + kSixKeys + R"(, "ver": 4, "player-7": {"cp": "100"}})";
    // A null document means nothing is served, and a null rule means the server answers normally.
    // The truncated document already has whole ld, jr and ver members before the break, so it
    // would reveal a reader that copies while it parses.
    const Case cases[] = {
        {"not found", nullptr, "status 404", ">> query error:HTTP 404"},
        {"a server error", good.c_str(), "status 500", ">> query error:HTTP 500"},
        {"a page that is not JSON", "<html><body>maintenance</body></html>", nullptr, "not an invalid json file"},
        {"an array", "[{\"ld\": 1}]", nullptr, "not an invalid json file"},
        {"a number", "42", nullptr, "not an invalid json file"},
        {"a text", "\"ld\"", nullptr, "not an invalid json file"},
        {"a document cut short", R"({"ld": 11, "jr": 1, "ver": 4, "player-7": {"cp": "1)", nullptr,
         "not an invalid json file"},
        {"something after the document", R"({"ld": 11, "ver": 4} {"jr": 2})", nullptr, "not an invalid json file"},
        {"a trailing comma", R"({"ld": 11, "ver": 4,})", nullptr, "not an invalid json file"},
        {"an empty body", "", nullptr, "not an invalid json file"},
        {"a transfer cut in the middle", good.c_str(), "cut 20", ">> query error:"},
        {"a server that never answers", good.c_str(), "stall 0", ">> query error:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        server().reset();
        // Takes back an earlier document before the case serves its own. The "not found" case
        // serves none and relies on this.
        server().withdraw();
        if (c.document != nullptr) {
            serve(c.document);
        }
        if (c.rule != nullptr) {
            ASSERT_TRUE(server().rule(c.rule));
        }
        // Cleared last before the request, so the search below sees only lines logged from here
        // on.
        log.clear();
        testsupport::StoreFlushes flushes(store()->getFilePath());
        const ReportLog reports = ask(configUrl());
        EXPECT_EQ(reports.failures, std::vector<std::string>{""});
        EXPECT_TRUE(reports.granted.empty());
        EXPECT_EQ(Copies::read(), Copies{});
        EXPECT_EQ(flushes.take(), 0);
        const std::vector<std::string> lines = log.lines();
        // rfind with position 0 matches only at the start of a line. The transport errors continue
        // with a description that varies with the failure, so only their fixed beginning is
        // compared.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&c](const std::string& line) { return line.rfind(c.logged, 0) == 0; }))
            << c.logged;
        EXPECT_EQ(server().requests().size(), 1u) << "no retry";
    }
}

TEST_F(RemoteConfig, NoServerAtAllIsAFailureAndTheDefaultAddressFailsAtOnce)
{
    ::unsetenv(serverurls::kConfigUrlVariable);
    EXPECT_EQ(serverurls::configBaseUrl(), "https://127.0.0.1:1/");
    EXPECT_EQ(serverurls::assetBaseUrl(), "https://127.0.0.1:1/");
    ::setenv(serverurls::kConfigUrlVariable, "", 1);
    EXPECT_EQ(serverurls::configBaseUrl(), "https://127.0.0.1:1/") << "empty counts as unset";
    ::unsetenv(serverurls::kConfigUrlVariable);

    // A numeric loopback address asks no name server, and a closed port refuses at once: no time-out.
    engine::HttpClient::getInstance()->setTotalTimeout(std::chrono::seconds(60));
    // ask() stops waiting after about 20 seconds, well before the 60 second limit set above. A
    // report that arrives in time can therefore not come from that limit.
    const ReportLog reports = ask(serverurls::configBaseUrl() + kPackageId);
    EXPECT_EQ(reports.failures.size(), 1u);
    EXPECT_EQ(Copies::read(), Copies{});
    const std::vector<std::string> lines = log.lines();
    const auto error = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.rfind(">> query error:", 0) == 0; });
    // Fatal, because the next two lines dereference the iterator.
    ASSERT_NE(error, lines.end());
    EXPECT_NE(error->find("Couldn't connect"), std::string::npos) << *error;
    // The first letter is left out so that both "Timed out" and "timed out" are found.
    EXPECT_EQ(error->find("imed out"), std::string::npos) << *error;
}

// The version stored in cfg_ver decides whether a player's record is looked at: 7 on an empty
// store grants, 7 again does not, and 8 does. The other settings do not depend on it and are
// copied each time.
TEST_F(RemoteConfig, TheCompensationIsGrantedOncePerConfigurationVersion)
{
    // The second record, with its much larger amount, shows that only the entry named after the
    // uid is used.
    serve(std::string("{") + kSixKeys + R"(, "ver": 7, "player-7": {"cp": "2500", "bt": "12", "xp": "300"},
                                           "someone-else": {"cp": "999999"}})");
    testsupport::StoreFlushes flushes(store()->getFilePath());
    ReportLog first = ask(configUrl());
    ASSERT_EQ(first.granted.size(), 1u);
    EXPECT_TRUE(first.failures.empty());
    EXPECT_EQ(first.granted[0].chips, 2500);
    EXPECT_EQ(first.granted[0].gems, 12);
    EXPECT_EQ(first.granted[0].xp, 300);
    // The document supplies no value for this member, so it must keep its zero.
    EXPECT_EQ(first.granted[0].dailyBonusTime, 0);
    EXPECT_EQ(flushes.take(), 7) << "six keys, then the version before the record";
    for (const char* line : {">> need to get lost", "cp:2500", "bt:12", "xp:300", "ver remote:7"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }

    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        restartOnTheSameStore();
        // Drops the first start's lines, so the message looked for below has to come from this
        // start.
        log.clear();
        const ReportLog again = ask(configUrl());
        EXPECT_TRUE(again.granted.empty());
        EXPECT_EQ(again.failures.size(), 1u);
        EXPECT_TRUE(log.contains("no need to parser cfg, as parsered before"));
        EXPECT_EQ(Copies::read(), sixKeysCopied(7)) << "the keys are copied on every start";
    }

    restartOnTheSameStore();
    serve(R"({"ver": 8, "player-7": {"cp": "10"}})");
    const ReportLog newer = ask(configUrl());
    ASSERT_EQ(newer.granted.size(), 1u) << "a newer version grants again";
    EXPECT_EQ(newer.granted[0].chips, 10);
    EXPECT_EQ(store()->getIntegerForKey("cfg_ver", 0), 8);
}

// With a new version, the player's entry grants only if it is an object and the uid is known.
// Inside it, amounts are read from texts; anything else counts as 0 but does not cancel the grant,
// so a record without one usable amount still reports three zeros.
TEST_F(RemoteConfig, TheRecordIsReadOnlyAsAnObjectOfTextsAndOnlyForAKnownPlayer)
{
    struct Case {
        const char* what;
        const char* document;
        std::string uid;
        // Empty when the request must end in onLostFail; otherwise the amounts that must arrive.
        std::optional<UserInfo> granted;
        const char* logged;
    };
    const auto record = [](int64_t chips, int64_t gems, int64_t xp) {
        UserInfo info;
        info.chips = chips;
        info.gems = gems;
        info.xp = xp;
        return std::optional<UserInfo>(info);
    };
    // Texts are read as leading integers: blanks are skipped and reading stops at the first
    // character that is not a digit, so "  42abc" gives 42 and "x" gives 0. A sign is kept, so a
    // record can also take away.
    const Case cases[] = {
        {"only chips", R"({"ver": 1, "player-7": {"cp": "500"}})", kPlayer, record(500, 0, 0), ">> need to get lost"},
        {"a negative amount", R"({"ver": 1, "player-7": {"cp": "-300", "xp": "  42abc"}})", kPlayer,
         record(-300, 0, 42), ">> need to get lost"},
        {"numbers and other values count as 0", R"({"ver": 1, "player-7": {"cp": 500, "bt": ["1"], "xp": "x"}})",
         kPlayer, record(0, 0, 0), ">> need to get lost"},
        {"a record that is not an object", R"({"ver": 1, "player-7": "500"})", kPlayer, std::nullopt,
         ">> not need to get lost"},
        {"a null record", R"({"ver": 1, "player-7": null})", kPlayer, std::nullopt, ">> not need to get lost"},
        {"a player who is not listed", R"({"ver": 1, "player-8": {"cp": "500"}})", kPlayer, std::nullopt,
         ">> not need to get lost"},
        {"no player identifier yet", R"({"ver": 1, "": {"cp": "500"}})", "", std::nullopt,
         ">> not need to get lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        serve(c.document);
        log.clear();
        const ReportLog reports = ask(configUrl(), c.uid);
        ASSERT_EQ(reports.reports(), 1u);
        // Fatal, since granted[0] is read next and would be out of range in an empty list.
        ASSERT_EQ(reports.granted.size(), c.granted ? 1u : 0u);
        if (c.granted) {
            EXPECT_EQ(reports.granted[0].chips, c.granted->chips);
            EXPECT_EQ(reports.granted[0].gems, c.granted->gems);
            EXPECT_EQ(reports.granted[0].xp, c.granted->xp);
        }
        EXPECT_TRUE(log.contains(c.logged));
        // Because the version is used up even without a grant, a record added later under the same
        // number would not reach this player; the document needs a higher version.
        EXPECT_EQ(store()->getIntegerForKey("cfg_ver", 0), 1) << "the version advances in every case";
    }
}

// Releasing the request object before its answer is handled must cancel the effects too: no
// report, and no version stored. The grant thus stays available for a later request.
TEST_F(RemoteConfig, AnAnswerForARequestThatIsGoneReachesNoOne)
{
    serve(R"({"ver": 3, "player-7": {"cp": "500"}})");
    ReportLog reports;
    {
        // The only reference held here ends with this block, and no frame runs inside it, so the
        // object goes away while its HTTP request is still out.
        auto lost = engine::Retained<CCLost>::adopt(new CCLost(configUrl(), kPlayer));
        lost->setDelegate(&reports);
        lost->query();
    }
    // No report will come, so the wait watches the client's count of pending requests instead of
    // the log.
    ASSERT_TRUE(awaitAnswer([] { return engine::HttpClient::getInstance()->pendingRequestCount() == 0; }));
    headless::step(3);
    EXPECT_EQ(reports.reports(), 0u);
    EXPECT_EQ(store()->getIntegerForKey("cfg_ver", 0), 0);
}

}  // namespace
