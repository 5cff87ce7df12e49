// The loading scene of machines 3 to 8 against the local pack server: what the player gets to see after a
// good, a newer, a negative and a failed installation, and what is left of the scene and its download.
#include "assets/support/pack_scene_stage.h"
#include "assets/support/thread_count.h"

#include "Game4.h"
#include "LobbyGrevo.h"
#include "ServerUrls.h"

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"
#include "engine/transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>

namespace assetstest {
namespace {

namespace headless = engine::headless;

// A loopback port where nothing listens: the checks fail at once, as without a network.
const char* const kOffline = "https://127.0.0.1:1/";

engine::FileUtils* files()
{
    return engine::FileUtils::getInstance();
}

std::size_t packRequests(const std::vector<std::string>& requests)
{
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const std::string& line) {
        return line.find(".zip") != std::string::npos;
    }));
}

// Sets the built-in asset server of the process for as long as it lives.
class BuiltInAssetServer {
public:
    explicit BuiltInAssetServer(const std::string& url) { ::setenv(serverurls::kAssetUrlVariable, url.c_str(), 1); }
    ~BuiltInAssetServer() { ::unsetenv(serverurls::kAssetUrlVariable); }
    BuiltInAssetServer(const BuiltInAssetServer&) = delete;
    BuiltInAssetServer& operator=(const BuiltInAssetServer&) = delete;
};

// One to three digits followed by a percent sign.
bool isWholePercent(const std::string& text)
{
    const std::size_t digits = text.size() - 1;
    return text.size() >= 2 && digits <= 3 && text.back() == '%' &&
           std::all_of(text.begin(), text.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

bool listedOnce(const std::vector<std::string>& paths)
{
    return std::set<std::string>(paths.begin(), paths.end()).size() == paths.size();
}

class PackSceneTest : public PackSceneStage {
protected:
    // Version 1 of the machine's pack, installed through its loading scene, which then opened the machine.
    void installVersion1(int machine)
    {
        publishVersion(machine, "1");
        publishPack(machine, machinePack(machine, "version 1"));
        open(machine);
        ASSERT_EQ(playToTheEnd(), Outcome::MachineOpened);
        ASSERT_EQ(setting("ver-qv-" + std::to_string(machine) + "-cur"), "1");
        server->requests();
        log.clear();
    }

    static std::string bundled(const std::string& name) { return files()->getResourceRoot() + name; }
};

TEST_F(PackSceneTest, AGoodPackIsInstalledAndFoundFirstThenUsedOfflineOnTheNextStart)
{
    publishVersion(3, "1\n");
    publishPack(3, machinePack(3, "version 1"));
    LoadingGameEx* scene = open(3);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getManager(), nullptr) << "no downloader before the check";
    ASSERT_EQ(playToTheEnd(), Outcome::MachineOpened);

    const std::string picture = storage() + packPicture(3);
    EXPECT_EQ(loading->getManager(), nullptr) << "the downloader went with its last result";
    EXPECT_EQ(setting("ver-qv-3-cur"), "1\n");
    EXPECT_EQ(setting("ver-qv-3-srv"), "");
    EXPECT_EQ(installedFiles(), (std::map<std::string, std::string>{
                                    {"ass-qv-3/", ""},
                                    {"ass-qv-3/pack.txt", "version 1"},
                                    {"qv/", ""},
                                    {"qv/gfx/", ""},
                                    {packPicture(3), engine::FileUtils::readText(bundled(packPicture(3))).value()},
                                }));
    EXPECT_EQ(files()->getSearchPaths(),
              (std::vector<std::string>{storage(), files()->getResourceRoot(), storage() + "ass-qv-3/"}));
    EXPECT_EQ(files()->fullPathForFilename(packPicture(3)), picture);
    EXPECT_EQ(files()->fullPathForFilename("pack.txt"), storage() + "ass-qv-3/pack.txt");
    EXPECT_TRUE(loadedFrom(picture)) << "the machine's scene shows the pack's picture";
    EXPECT_FALSE(loadedFrom(bundled(packPicture(3))));
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"GET /ver-qv-3-srv 200", "GET /ver-qv-3-srv 200",
                                                            "GET /ass-qv-3.zip 200"}));
    for (const std::string& line : {std::string("key of cur ver code:ver-qv-3-cur"),
                                    std::string("key of srv ver code:ver-qv-3-srv"),
                                    "url of version file:" + server->base() + "ver-qv-3-srv",
                                    "url of assets file:" + server->base() + "ass-qv-3.zip",
                                    "path of assets saved:" + storage(), std::string("GameLoadingEx::onSuccess"),
                                    "search:" + storage()}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    EXPECT_EQ(log.countContaining("GameLoadingEx::onError"), 0);
    EXPECT_EQ(resourceErrors(), std::vector<std::string>{});

    // The next start finds no server: the check fails at once and the machine opens with its pack.
    saveSetting("httpsrv", kOffline);
    restartPlayer();
    ASSERT_EQ(files()->getSearchPaths(), std::vector<std::string>{files()->getResourceRoot()});
    open(3);
    ASSERT_EQ(playToTheEnd(), Outcome::MachineOpened);
    EXPECT_EQ(files()->getSearchPaths().front(), storage());
    EXPECT_TRUE(loadedFrom(picture));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(log.contains("GameLoadingEx::onError, code:1"));
    EXPECT_EQ(log.countContaining("anyway, fail for downloading assets"), 0);
    EXPECT_EQ(loading->getManager(), nullptr);
    EXPECT_TRUE(loading->getPercentLabel()->getString().empty());
    EXPECT_EQ(setting("ver-qv-3-cur"), "1\n");
}

TEST_F(PackSceneTest, ANewerVersionReplacesTheInstalledPack)
{
    installVersion1(3);
    publishVersion(3, "2");
    std::vector<PackEntry> second = machinePack(3, "version 2");
    second.push_back({"ass-qv-3/new.txt", "new in 2"});
    publishPack(3, second);
    open(3);
    ASSERT_EQ(playToTheEnd(), Outcome::MachineOpened);
    EXPECT_EQ(setting("ver-qv-3-cur"), "2");
    EXPECT_EQ(setting("ver-qv-3-srv"), "");
    EXPECT_EQ(engine::FileUtils::readText(storage() + "ass-qv-3/pack.txt"), "version 2");
    EXPECT_EQ(files()->fullPathForFilename("new.txt"), storage() + "ass-qv-3/new.txt");
    EXPECT_EQ(loading->getPercentLabel()->getString(), "100%");
    EXPECT_EQ(files()->getSearchPaths().front(), storage());
    EXPECT_TRUE(listedOnce(files()->getSearchPaths()));
    EXPECT_EQ(packRequests(server->requests()), 1u);
}

TEST_F(PackSceneTest, NothingNewerOpensTheMachineAtOnceAndTheChecksReportIsLetGo)
{
    installVersion1(3);
    open(3);
    ASSERT_TRUE(playUntil([&] { return !loading->getImages().empty(); }));
    EXPECT_NE(loading->getManager(), nullptr) << "kept until the check's own report comes in";
    ASSERT_EQ(playToTheEnd(), Outcome::MachineOpened);
    EXPECT_EQ(loading->getManager(), nullptr);
    EXPECT_EQ(log.count("GameLoadingEx::onError, code:2"), 1u);
    EXPECT_TRUE(log.contains("there is not new version"));
    EXPECT_EQ(log.countContaining("already download assets"), 0);
    EXPECT_EQ(log.countContaining("GameLoadingEx::onProgress"), 0);
    EXPECT_TRUE(loading->getPercentLabel()->getString().empty());
    EXPECT_EQ(loading->getLoadedCount(), static_cast<int>(loading->getImages().size())) << "one preload";
    EXPECT_EQ(server->requests(), std::vector<std::string>{"GET /ver-qv-3-srv 200"});
    EXPECT_EQ(files()->fullPathForFilename(packPicture(3)), storage() + packPicture(3));
}

// How the installation of version 2 fails, with version 1 installed in an earlier run or nothing at all.
struct FailureCase {
    const char* name;
    bool installed;
    PackSceneStage::Outcome outcome;
};

void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class PackSceneFailureTest : public PackSceneTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Sets up the failure on the server: the first word of the case's name says what.
    void breakTheServer(const std::string& name)
    {
        if (name.starts_with("VersionMissing")) {
            withdraw("ver-qv-3-srv");
        } else if (name.starts_with("VersionUnavailable")) {
            ASSERT_TRUE(server->command("status /ver-qv-3-srv 503"));
        } else if (name.starts_with("PackMissing")) {
            withdraw("ass-qv-3.zip");
        } else if (name.starts_with("PackUnavailable")) {
            ASSERT_TRUE(server->command("status /ass-qv-3.zip 503"));
        } else if (name.starts_with("PackDamaged")) {
            ASSERT_TRUE(damageFirst(serverRoot() + "ass-qv-3.zip", "version 2"));
        } else {
            FAIL() << "no such failure: " << name;
        }
    }
};

TEST_P(PackSceneFailureTest, LeavesTheInstalledPackAndThePlayersSettingsAsTheyWere)
{
    const FailureCase& failure = GetParam();
    if (failure.installed) {
        installVersion1(3);
        // A new run: nothing of the installation is on the search path yet.
        restartPlayer();
    }
    const auto filesBefore = installedFiles();
    const auto settingsBefore = playerSettings();
    const std::string installedBefore = setting("ver-qv-3-cur");
    publishVersion(3, "2");
    publishPack(3, machinePack(3, "version 2"));
    breakTheServer(failure.name);

    open(3);
    ASSERT_EQ(playToTheEnd(), failure.outcome);
    EXPECT_EQ(loading->getManager(), nullptr);
    EXPECT_EQ(installedFiles(), filesBefore);
    EXPECT_EQ(playerSettings(), settingsBefore);
    EXPECT_EQ(setting("ver-qv-3-cur"), installedBefore);
    if (failure.outcome == Outcome::MachineOpened) {
        // The machine opens with its installed pack, or with the bundled pictures when there is none.
        const std::string shown = failure.installed ? storage() + packPicture(3) : bundled(packPicture(3));
        EXPECT_TRUE(loadedFrom(shown)) << shown;
        EXPECT_EQ(files()->getSearchPaths().front(), failure.installed ? storage() : files()->getResourceRoot());
        EXPECT_EQ(log.countContaining("anyway, fail for downloading assets"), 0);
    } else {
        EXPECT_TRUE(log.contains("anyway, fail for downloading assets"));
        EXPECT_FALSE(headless::isTransitionRunning());
        EXPECT_EQ(running<LoadingGameEx>(), loading.get()) << "the loading scene stays under the dialog";
    }
    if (failure.installed && failure.outcome == Outcome::MachineOpened &&
        std::string(failure.name).starts_with("Pack")) {
        EXPECT_TRUE(log.contains("already download assets:ver-qv-3-cur, version:1"));
    }
    EXPECT_TRUE(listedOnce(files()->getSearchPaths()));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PackSceneFailureTest,
    ::testing::Values(
        // A version that cannot be read is no reason to keep the player out: the machine opens as it is.
        FailureCase{"VersionMissingWithAPackInstalled", true, PackSceneStage::Outcome::MachineOpened},
        FailureCase{"VersionMissingWithNoPack", false, PackSceneStage::Outcome::MachineOpened},
        FailureCase{"VersionUnavailableWithAPackInstalled", true, PackSceneStage::Outcome::MachineOpened},
        FailureCase{"VersionUnavailableWithNoPack", false, PackSceneStage::Outcome::MachineOpened},
        FailureCase{"PackMissingWithAPackInstalled", true, PackSceneStage::Outcome::MachineOpened},
        FailureCase{"PackMissingWithNoPack", false, PackSceneStage::Outcome::DialogShown},
        FailureCase{"PackUnavailableWithAPackInstalled", true, PackSceneStage::Outcome::MachineOpened},
        FailureCase{"PackUnavailableWithNoPack", false, PackSceneStage::Outcome::DialogShown},
        // A download that does not unpack stays pending, which the dialog answers even over an installed pack.
        FailureCase{"PackDamagedWithAPackInstalled", true, PackSceneStage::Outcome::DialogShown}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

TEST_F(PackSceneTest, TheDownloadPercentageCountsUpOnTheMainLoopInTheLabel)
{
    publishVersion(4, "1");
    std::vector<PackEntry> pack = machinePack(4, "version 1");
    pack.push_back({"ass-qv-4/big.bin", patterned(3 << 20)});
    publishPack(4, pack);
    LoadingGameEx* scene = open(4);
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> shown;
    const auto watch = [&] {
        const std::string& text = scene->getPercentLabel()->getString();
        if (!text.empty() && (shown.empty() || shown.back() != text)) {
            shown.push_back(text);
        }
        return !headless::isTransitionRunning() && running<LoadingGameEx>() == nullptr;
    };
    ASSERT_TRUE(playUntil(watch));

    std::vector<std::string> reported;
    for (const std::string& line : log.lines()) {
        if (line.starts_with("GameLoadingEx::onProgress, percent:")) {
            reported.push_back(line.substr(line.rfind(':') + 1) + "%");
        }
    }
    // Each percentage comes in a frame of its own, and the label shows every one of them.
    EXPECT_EQ(shown, reported);
    ASSERT_GE(shown.size(), 3u);
    std::vector<int> percents;
    for (const std::string& text : shown) {
        EXPECT_TRUE(isWholePercent(text)) << text;
        percents.push_back(std::stoi(text));
    }
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(shown.back(), "100%");
    const engine::Label* label = scene->getPercentLabel();
    EXPECT_EQ(label->getFontName(), "qv/fnt/fnt11.fnt");
    EXPECT_EQ(label->getAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(label->getPosition(), engine::Vec2(467.5f, 180.0f));
    EXPECT_EQ(label->getParent(), scene);
    EXPECT_NE(running<Game4>(), nullptr);
}

TEST_F(PackSceneTest, TheBackKeyDuringADownloadEndsTheGameWithTheWorkerJoined)
{
    publishVersion(3, "1");
    std::vector<PackEntry> pack = machinePack(3, "version 1");
    pack.push_back({"ass-qv-3/big.bin", patterned(1 << 20)});
    publishPack(3, pack);
    ASSERT_TRUE(server->command("stall /ass-qv-3.zip 4096"));
    const std::size_t threadsBefore = threadCount();
    open(3);
    ASSERT_TRUE(playUntil([&] { return !loading->getPercentLabel()->getString().empty(); }));
    EXPECT_EQ(threadCount(), threadsBefore + 1) << "the download worker";
    // Only the scene graph holds the scene from here on.
    loading.reset();

    headless::keyReleased(engine::KeyCode::BACK);
    EXPECT_EQ(host.named("aws_shutdown").size(), 1u);
    log.clear();
    headless::step();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(threadCount(), threadsBefore) << "no thread outlives the scene";
    EXPECT_TRUE(log.contains("error when download package")) << "the transfer was stopped";
    EXPECT_EQ(log.countContaining("GameLoadingEx::"), 0) << "no result reached the scene";
    EXPECT_EQ(setting("ver-qv-3-cur"), "<absent>");
    EXPECT_TRUE(installedFiles().empty());
}

TEST_F(PackSceneTest, AScenePutAsideDuringADownloadEndsItAndHearsNoMore)
{
    publishVersion(7, "1");
    std::vector<PackEntry> pack = machinePack(7, "version 1");
    pack.push_back({"ass-qv-7/big.bin", patterned(1 << 20)});
    publishPack(7, pack);
    ASSERT_TRUE(server->command("stall /ass-qv-7.zip 4096"));
    const std::size_t threadsBefore = threadCount();
    open(7);
    ASSERT_TRUE(playUntil([&] { return !loading->getPercentLabel()->getString().empty(); }));
    ASSERT_EQ(threadCount(), threadsBefore + 1);

    // The test still holds the scene: only its leaving the stage ends the download.
    enter(LobbyGrevo::scene());
    EXPECT_FALSE(loading->isRunning());
    EXPECT_EQ(loading->getManager(), nullptr);
    EXPECT_EQ(threadCount(), threadsBefore);
    log.clear();
    stepSeconds(1.0);
    EXPECT_EQ(log.countContaining("GameLoadingEx::"), 0);
    EXPECT_NE(running<LobbyGrevo>(), nullptr);
    EXPECT_EQ(loading->getLoadedCount(), 0) << "no preload started";
}

TEST_F(PackSceneTest, TheDialogAfterAFailedFirstInstallationLeadsToTheLobbyAndTheBackKeyStillEndsTheGame)
{
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "OK button");
        startPlayer();
        publishVersion(5, "1");
        publishPack(5, machinePack(5, "version 1"));
        ASSERT_TRUE(server->command("status /ass-qv-5.zip 503"));
        open(5);
        ASSERT_EQ(playToTheEnd(), Outcome::DialogShown);
        stepSeconds(0.5);
        EXPECT_TRUE(drawn("qv/gfx/img_loading_bg.png")) << "the loading picture stays under the dialog";
        EXPECT_TRUE(drawnAt("qv/gfx/img_conn_error.png", {476.5f, 371.5f}));
        if (backKey) {
            headless::keyReleased(engine::KeyCode::BACK);
            EXPECT_EQ(host.named("aws_shutdown").size(), 1u);
            headless::step();
            EXPECT_TRUE(engine::Director::getInstance()->isEnded());
        } else {
            tapLayout({474.5f, 292.5f});
            headless::step();
            EXPECT_FALSE(headless::isTransitionRunning());
            EXPECT_NE(running<LobbyGrevo>(), nullptr);
            EXPECT_FALSE(loading->isRunning());
        }
        EXPECT_EQ(setting("ver-qv-5-cur"), "<absent>");
        EXPECT_EQ(setting("ver-qv-5-srv"), "<absent>") << "nothing downloaded";
        ASSERT_TRUE(server->command("reset"));
    }
}

TEST_F(PackSceneTest, TheSearchPathsStayTheSameOverRepeatedVisits)
{
    installVersion1(3);
    installVersion1(4);
    const std::vector<std::string> afterFirstVisits = files()->getSearchPaths();
    EXPECT_EQ(afterFirstVisits, (std::vector<std::string>{storage(), files()->getResourceRoot(),
                                                          storage() + "ass-qv-3/", storage() + "ass-qv-4/"}));
    for (int visit = 2; visit <= 4; ++visit) {
        for (const int machine : {3, 4}) {
            SCOPED_TRACE("visit " + std::to_string(visit) + " to machine " + std::to_string(machine));
            open(machine);
            ASSERT_EQ(playToTheEnd(), Outcome::MachineOpened);
            EXPECT_EQ(files()->getSearchPaths(), afterFirstVisits);
        }
    }
    // Offline too: the installed pack goes in front without being listed twice.
    saveSetting("httpsrv", kOffline);
    open(3);
    ASSERT_EQ(playToTheEnd(), Outcome::MachineOpened);
    EXPECT_EQ(files()->getSearchPaths(), afterFirstVisits);
}

TEST_F(PackSceneTest, TheAssetServerIsTheConfiguredOneElseTheBuiltInOne)
{
    struct Case {
        const char* what;
        // The "httpsrv" setting, or none. The built-in setting points at the pack server, except when httpsrv
        // names it.
        std::optional<std::string> configured;
    };
    const Case cases[] = {
        {"absent", std::nullopt},
        {"present but empty", std::string()},
        {"set", std::string("server")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool useConfigured = c.configured.has_value() && !c.configured->empty();
        const BuiltInAssetServer builtIn(useConfigured ? kOffline : server->base());
        startPlayer();
        if (!c.configured) {
            engine::SettingsStore::getInstance()->deleteValueForKey("httpsrv");
        } else {
            saveSetting("httpsrv", useConfigured ? server->base() : "");
        }
        publishVersion(6, "0");
        open(6);
        ASSERT_EQ(playToTheEnd(), Outcome::MachineOpened);
        EXPECT_EQ(server->requests(), std::vector<std::string>{"GET /ver-qv-6-srv 200"});
        EXPECT_TRUE(log.contains("url of version file:" + server->base() + "ver-qv-6-srv"));
    }
}

}  // namespace
}  // namespace assetstest
