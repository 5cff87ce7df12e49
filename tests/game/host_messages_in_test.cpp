/*
 * Feeds texts to NDKHelper::receiveFromHost as the host would and checks what they do to the
 * balances, the stored identifiers, the log and the messages sent back. A text is judged on
 * arrival: one that is too long, does not parse, is not an object or holds a bad text is dropped
 * with a log line and queues nothing. An accepted one waits in the main thread queue until
 * headless::step() runs the loop, so the tests look at state before and after that step. Messages
 * with a known name are handled directly, others go to the observer node registered under exactly
 * that name.
 */
#include "DataCenter.h"
#include "bridge/HostJson.h"
#include "bridge/NDKHelper.h"
#include "bridge/NDKInfoObserverNode.h"
#include "game/support/game_fixture.h"
#include "purchaseObserver.h"

#include "engine/main_thread_queue.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using HostMessagesIn = testsupport::GameTest;

// Both parts go in unescaped, so a caller can pass broken parameters on purpose. A name with a
// quote or a backslash in it would break the envelope.
std::string envelope(const std::string& name, const std::string& paramsJson)
{
    return "{\"calling_method_name\": \"" + name + "\", \"calling_method_params\": " + paramsJson + "}";
}

engine::SettingsStore* store()
{
    return engine::SettingsStore::getInstance();
}

// Reads the balance from inside the callback, which shows that the chips are credited before the
// observer hears of the purchase.
struct CountingObserver : purchaseObserver {
    int calls = 0;
    int64_t chipsSeen = 0;
    void purchaseSucc() override
    {
        ++calls;
        chipsSeen = DataCenter::sharedCenter()->getChips();
    }
};

TEST_F(HostMessagesIn, APurchaseIsCreditedOnTheMainLoopNotOnArrival)
{
    DataCenter* data = startWith({{"chips", "1000"}});
    CountingObserver observer;
    data->purchaseObs = &observer;
    NDKHelper::receiveFromHost(envelope("purchase", R"({"sku": "com.vornhalt.grevoslots2.cp003"})"));
    // Nothing has changed yet: the message is queued and the loop has not run.
    EXPECT_EQ(data->getChips(), 1000);
    EXPECT_TRUE(host.messages().empty());

    engine::headless::step();
    // The 1000 chips from the start plus 14000 for cp003.
    EXPECT_EQ(data->getChips(), 15000);
    ASSERT_EQ(host.named("wsp_save_ud").size(), 1u);
    EXPECT_EQ(host.named("wsp_save_ud")[0].params["ud-chips"].asString(), "15000");
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(observer.chipsSeen, 15000);
    EXPECT_TRUE(log.contains(">> HandleMessage:purchase"));
    EXPECT_TRUE(log.contains("purchase sku:com.vornhalt.grevoslots2.cp003"));
}

TEST_F(HostMessagesIn, StoredIdentifiers)
{
    struct Case {
        std::string params;
        int sti;
    };
    const Case stiCases[] = {
        {R"({"sti": 7})", 7},
        {R"({"sti": "7"})", 7},
        {R"({"sti": " 42 apples"})", 42},
        {R"({"sti": "none"})", 0},
        {R"({"sti": 99999999999})", 2147483647},
        {R"({})", 0},
        {R"(["sti", 7])", 0},
    };
    for (const Case& c : stiCases) {
        // The -1 tells a stored 0 from a key that was left alone: "none" and a missing member must
        // both overwrite it with 0.
        store()->setIntegerForKey("sti", -1);
        NDKHelper::receiveFromHost(envelope("recvSTI", c.params));
        engine::headless::step();
        EXPECT_EQ(store()->getIntegerForKey("sti", -1), c.sti) << c.params;
        EXPECT_TRUE(log.contains("recv sti:" + std::to_string(c.sti))) << c.params;
    }

    NDKHelper::receiveFromHost(envelope("recvUUID", R"({"uuid": "player-\u00e4-1"})"));
    engine::headless::step();
    EXPECT_EQ(store()->getStringForKey("uuid", ""), "player-\xc3\xa4-1");
    // One message logs this line twice, so a single recvUUID makes the count 2.
    EXPECT_EQ(log.count("recv uuid:player-\xc3\xa4-1"), 2u);

    // What reaches the disk is what a restart finds.
    restartStore();
    EXPECT_EQ(store()->getStringForKey("uuid", ""), "player-\xc3\xa4-1");
    // The 0 comes from the last row above, whose parameters are a list.
    EXPECT_EQ(store()->getIntegerForKey("sti", -1), 0);

    NDKHelper::receiveFromHost(envelope("recvUUID", "{}"));
    engine::headless::step();
    // A message without the member stores an empty text over the old one. The default "absent"
    // would come back if the key had been removed.
    EXPECT_EQ(store()->getStringForKey("uuid", "absent"), "");
}

TEST_F(HostMessagesIn, TextThatIsNotAnEnvelopeObjectIsDroppedWithOneLine)
{
    DataCenter* data = startWith({{"chips", "1000"}});
    // The first two texts parse but are not objects, the others do not parse. Both kinds end in
    // the same log line. The fourth is cut after 90 characters, in the middle of the sku.
    const std::string rejected[] = {
        "null",
        "[\"purchase\"]",
        "purchase com.vornhalt.grevoslots2.cp003",
        envelope("purchase", R"({"sku": "com.vornhalt.grevoslots2.cp003")").substr(0, 90),
        "",
        envelope("purchase", R"({"sku": "com.vornhalt.grevoslots2.cp003",})"),
        envelope("purchase", R"(["com.vornhalt.grevoslots2.cp003",])"),
        envelope("purchase", "{\"sku\": \"com.vornhalt.grevoslots2.cp003\x01\"}"),
    };
    for (const std::string& text : rejected) {
        // Cleared for each text, so that the count of 1 below belongs to this text alone.
        log.clear();
        NDKHelper::receiveFromHost(text);
        // Checked before the loop runs, since a rejected text must not even reach the queue.
        EXPECT_EQ(engine::MainThreadQueue::pendingCount(), 0u) << text;
        EXPECT_EQ(log.count("root is null"), 1u) << text;
    }
    engine::headless::step();
    EXPECT_EQ(data->getChips(), 1000);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(HostMessagesIn, ANameThatIsNotAStringIsDropped)
{
    DataCenter* data = startWith({{"chips", "1000"}});
    // The first message has a list as its name, the second has no name at all. A list must not be
    // searched for a usable name.
    NDKHelper::receiveFromHost(R"({"calling_method_name": ["purchase"], "calling_method_params": {"sku": "cp003"}})");
    NDKHelper::receiveFromHost(R"({"calling_method_params": {"sku": "com.vornhalt.grevoslots2.cp003"}})");
    engine::headless::step();
    EXPECT_EQ(data->getChips(), 1000);
    // Looks for the marker anywhere in each line, so a dispatch under any name, even an empty one,
    // would show.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(">> HandleMessage"), std::string::npos) << line;
    }
}

TEST_F(HostMessagesIn, PurchaseParametersThatAreNotAnObjectCreditNothing)
{
    DataCenter* data = startWith({{"chips", "1000"}});
    CountingObserver observer;
    data->purchaseObs = &observer;
    NDKHelper::receiveFromHost(envelope("purchase", R"(["com.vornhalt.grevoslots2.cp003"])"));
    NDKHelper::receiveFromHost(envelope("purchase", R"("com.vornhalt.grevoslots2.cp003")"));
    NDKHelper::receiveFromHost(R"({"calling_method_name": "purchase"})");
    engine::headless::step();
    EXPECT_EQ(data->getChips(), 1000);
    EXPECT_TRUE(host.messages().empty());
    // The envelopes are sound and only their parameters are unusable, so each one is still handled
    // as a purchase. The observer is told three times although nothing is credited or saved.
    EXPECT_EQ(observer.calls, 3);
}

TEST_F(HostMessagesIn, NamesAreComparedExactlySoANearMissGoesToTheObserverOfThatName)
{
    // Each differs from a handled name by case, a blank or an extra character. Trimming blanks,
    // ignoring case or matching by prefix would make one of them act as the real message.
    const std::string nearMisses[] = {"Purchase", "PURCHASE", "purchase ", " purchase", "recvsti", "RecvUUID",
                                      "recvUUID2"};
    for (const std::string& name : nearMisses) {
        DataCenter* data = startWith({{"chips", "1000"}, {"uuid", "kept"}});
        store()->setIntegerForKey("sti", 5);
        NDKInfoObserverNode* node = NDKInfoObserverNode::create(name);
        // The test holds its own reference to the node until the release at the end of the round.
        node->retain();
        std::vector<std::string> heard;
        // The callback refers to heard, which lives for one round, so the node must be removed and
        // released before the round ends.
        node->setMessaging([&heard](const Json::Value& params) {
            heard.push_back(hostjson::readText(params, "sku") + hostjson::readText(params, "sti") +
                            hostjson::readText(params, "uuid"));
        });
        data->addNON(node);
        NDKHelper::receiveFromHost(envelope(
            name, R"({"sku": "com.vornhalt.grevoslots2.cp003", "sti": 7, "uuid": "new"})"));
        engine::headless::step();
        // The sku, the 7 and "new" run together into one entry, which shows that all three members
        // arrived and that the observer was called once.
        EXPECT_EQ(heard, (std::vector<std::string>{"com.vornhalt.grevoslots2.cp0037new"})) << name;
        EXPECT_EQ(data->getChips(), 1000) << name;
        EXPECT_EQ(store()->getIntegerForKey("sti", -1), 5) << name;
        EXPECT_EQ(store()->getStringForKey("uuid", ""), "kept") << name;
        EXPECT_TRUE(host.messages().empty()) << name;
        EXPECT_TRUE(log.contains(">> HandleMessage:" + name)) << name;
        data->removeNON(name);
        node->release();
    }
}

TEST_F(HostMessagesIn, AnIdentifierOfAnyCharactersLeavesTheSavedBalancesIntact)
{
    // The balance does not fit in 32 bits. The identifier holds tabs, line breaks, quotes and a
    // last line that looks like a chips entry. If any of it spilled into the neighbouring entries,
    // the restart below would not find the right balances. In the message, \\f is an escaped
    // backslash followed by the letter f, not a form feed.
    DataCenter* data = startWith({{"chips", "123456789012"}, {"gems", "77"}});
    NDKHelper::receiveFromHost(envelope("recvUUID", R"({"uuid": "a b\tc\nd\re\\fg = \"h\"\nchips 1"})"));
    engine::headless::step();
    const std::string uuid = std::string("a b\tc\nd\re\\f") + "g = \"h\"\nchips 1";
    EXPECT_EQ(store()->getStringForKey("uuid", ""), uuid);
    // Changes a balance after the identifier is stored, so the restart has to find both: 77 gems
    // and one more make 78.
    data->addGems(1);

    restartStore();
    EXPECT_EQ(store()->getStringForKey("uuid", ""), uuid);
    DataCenter* restarted = DataCenter::sharedCenter();
    EXPECT_FALSE(restarted->isNewInstaller());
    EXPECT_EQ(restarted->getChips(), 123456789012);
    EXPECT_EQ(restarted->getGems(), 78);
}

TEST_F(HostMessagesIn, AMessageHoldingATextThatIsNotValidUtf8OrHoldsANulChangesNothing)
{
    // One bad text refuses the whole message, wherever it stands: in a value, in a member name
    // next to a good sku, or in the method name.
    const std::string refused[] = {
        envelope("recvUUID", R"({"uuid": "\udc00"})"),
        envelope("recvUUID", R"({"uuid": "player\u0000-1"})"),
        envelope("recvUUID", "{\"uuid\": \"player-\xed\xb0\x80\"}"),
        envelope("recvUUID", "{\"uuid\": \"player-\xff\"}"),
        envelope("purchase", R"({"sku": "com.vornhalt.grevoslots2.cp003\udfff"})"),
        envelope("purchase", R"({"sku": "com.vornhalt.grevoslots2.cp003", "\u0000": 1})"),
        R"({"calling_method_name": "recvUUID\u0000", "calling_method_params": {"uuid": "new"}})",
    };
    for (const std::string& text : refused) {
        DataCenter* data = startWith({{"chips", "1000"}, {"uuid", "kept"}});
        NDKHelper::receiveFromHost(text);
        EXPECT_EQ(engine::MainThreadQueue::pendingCount(), 0u) << text;
        // These texts parse, so they get a line of their own and not the "root is null" of a text
        // that does not.
        EXPECT_EQ(log.count("host message refused: a text in it is not valid UTF-8 or holds a NUL"), 1u) << text;
        engine::headless::step();
        EXPECT_EQ(store()->getStringForKey("uuid", ""), "kept") << text;
        EXPECT_EQ(data->getChips(), 1000) << text;
        EXPECT_TRUE(host.messages().empty()) << text;
    }

    // A surrogate pair is one character, not a lone half.
    NDKHelper::receiveFromHost(envelope("recvUUID", R"({"uuid": "player-\ud83c\udfb0"})"));
    engine::headless::step();
    EXPECT_EQ(store()->getStringForKey("uuid", ""), "player-\xf0\x9f\x8e\xb0");
}

TEST_F(HostMessagesIn, AMessageOver64KiBIsDroppedBeforeItIsRead)
{
    // An envelope with an empty uuid, whose size is the fixed part of the message. Padding the
    // uuid with length minus that size gives a text of exactly the wanted length.
    const std::string frame = envelope("recvUUID", R"({"uuid": ""})");
    const auto withLength = [&frame](std::size_t length) {
        return envelope("recvUUID", "{\"uuid\": \"" + std::string(length - frame.size(), 'u') + "\"}");
    };
    const std::string largest = withLength(65536);
    const std::string tooLarge = withLength(65537);
    ASSERT_EQ(largest.size(), 65536u);

    store()->setStringForKey("uuid", "kept");
    NDKHelper::receiveFromHost(tooLarge);
    EXPECT_EQ(engine::MainThreadQueue::pendingCount(), 0u);
    // The whole log is compared, so this is the one line the text may cause. The limit itself is
    // allowed: 65536 bytes pass below and 65537 do not.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"host message dropped: 65537 bytes, more than 65536"}));
    engine::headless::step();
    EXPECT_EQ(store()->getStringForKey("uuid", ""), "kept");

    NDKHelper::receiveFromHost(largest);
    engine::headless::step();
    EXPECT_EQ(store()->getStringForKey("uuid", "").size(), 65536u - frame.size());
}

TEST_F(HostMessagesIn, MessagesFromAnotherThreadAreHandledInArrivalOrder)
{
    DataCenter* data = startWith({{"chips", "0"}});
    const std::string skus[] = {"cp001", "bt001", "cp002", "bt002", "cp003", "cp004", "bt003"};
    // Chip and gem purchases are mixed, so that a change of order would show in the saved balances
    // further down.
    std::thread hostThread([&] {
        for (const std::string& sku : skus) {
            NDKHelper::receiveFromHost(envelope("purchase", "{\"sku\": \"com.vornhalt.grevoslots2." + sku + "\"}"));
        }
        NDKHelper::receiveFromHost(envelope("recvUUID", R"({"uuid": "last"})"));
    });
    // After the join all eight messages are in the queue, so one step handles them all. The chips
    // are still 0, because receiving on another thread credits nothing either.
    hostThread.join();
    EXPECT_EQ(data->getChips(), 0);

    engine::headless::step();
    std::vector<std::string> handled;
    for (const std::string& line : log.lines()) {
        // Other lines, such as those for the dispatch, are skipped. An rfind from position 0 that
        // returns 0 means the line starts with the text.
        if (line.rfind("purchase sku:", 0) == 0 || line.rfind("recv uuid:", 0) == 0) {
            handled.push_back(line);
        }
    }
    std::vector<std::string> expected;
    for (const std::string& sku : skus) {
        expected.push_back("purchase sku:com.vornhalt.grevoslots2." + sku);
    }
    // Entered twice, as each recvUUID logs its line twice.
    expected.push_back("recv uuid:last");
    expected.push_back("recv uuid:last");
    EXPECT_EQ(handled, expected);
    // One amount for each chip sku from cp001 to cp004, 68300 together. The three bt skus add gems
    // and leave the chips alone.
    EXPECT_EQ(data->getChips(), 3300 + 6000 + 14000 + 45000);
    EXPECT_EQ(data->getGems(), 20 + 55 + 110);

    std::vector<std::string> savedChips;
    for (const auto& message : host.named("wsp_save_ud")) {
        savedChips.push_back(message.params["ud-chips"].asString());
    }
    // Each purchase saves once, so a gem purchase repeats the chips of the one before it: bt001
    // follows cp001 with 3300 again. The identifier message saves no balances, which makes seven
    // entries for eight messages.
    EXPECT_EQ(savedChips, (std::vector<std::string>{"3300", "3300", "9300", "9300", "23300", "68300", "68300"}));
}

}  // namespace
