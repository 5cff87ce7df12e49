/*
 * Drives the asset-pack loading scene against a local server, with one server and one temporary
 * folder shared by the whole suite. Each test starts with an emptied server folder and a fresh
 * player whose store points at that server. A test then publishes files, opens a machine's loading
 * scene and plays frames until the machine's scene or the error dialog shows. What was installed
 * is read back from the writable path, and the opened scene stays retained in between.
 */
#include "assets/support/pack_scene_stage.h"

#include "ConnErrorDialogEx.h"
#include "GameEx.h"

#include "engine/file_utils.h"
#include "engine/secure_transfer.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"
#include "engine/texture_cache.h"
#include "support/direct_connection.h"

#include <chrono>
#include <filesystem>

namespace assetstest {

namespace {

namespace headless = engine::headless;

// The keys also choose what playerSettings() reads back, so a setting added here is compared by
// the tests that use it.
const std::map<std::string, std::string> kPlayer{
    {"chips", "5000"}, {"gems", "12"}, {"exp", "300"}, {"uuid", "player-7"}, {"sound_on", "1"}};

engine::SettingsStore* store()
{
    return engine::SettingsStore::getInstance();
}

bool picturesPending(const LoadingGameEx& scene)
{
    return scene.getLoadedCount() < static_cast<int>(scene.getImages().size());
}

}  // namespace

// The order matters: the server's paths come from the temporary folder, and its root must exist
// before the server is started on it.
void PackSceneStage::SetUpTestSuite()
{
    testsupport::connectDirectly();
    serverFolder = new testsupport::TempFolder();
    std::filesystem::create_directories(serverRoot());
    server = new testsupport::PackServer(serverRoot(), serverFolder->path() + "certs");
}

// The server goes first, because its destructor waits for the process to exit; only then is the
// folder it serves deleted.
void PackSceneStage::TearDownTestSuite()
{
    delete server;
    delete serverFolder;
}

// Rules, files and request log outlive a test, so all three are cleared here. Reading the requests
// once empties the log, and the player starts last.
void PackSceneStage::SetUp()
{
    FrontStage::SetUp();
    ASSERT_TRUE(server->running()) << "the pack server of tools/ did not start";
    ASSERT_TRUE(server->command("reset"));
    for (const auto& file : std::filesystem::directory_iterator(serverRoot())) {
        std::filesystem::remove_all(file.path());
    }
    server->requests();
    startPlayer();
}

void PackSceneStage::TearDown()
{
    loading.reset();
    FrontStage::TearDown();
}

// The given settings are applied last and so win over both the defaults and the server address:
// passing "httpsrv" replaces server->base().
void PackSceneStage::startPlayer(const std::map<std::string, std::string>& settings)
{
    std::map<std::string, std::string> saved = kPlayer;
    saved["httpsrv"] = server->base();
    for (const auto& [key, value] : settings) {
        saved[key] = value;
    }
    // The old scene is released before the stage it belonged to is replaced.
    loading.reset();
    startStage(saved);
    engine::headless::setFrameDt(kDt);
    // The engine's reset forgets the trusted CA.
    engine::setTransferCaBundle(server->caFile());
}

// Frame time and CA bundle are set again because they do not survive a restart. The store is left
// as it was, so "httpsrv" still names the server.
void PackSceneStage::restartPlayer()
{
    loading.reset();
    restartStage();
    engine::headless::setFrameDt(kDt);
    engine::setTransferCaBundle(server->caFile());
}

void PackSceneStage::saveSetting(const std::string& key, const std::string& value)
{
    store()->setStringForKey(key, value);
    ASSERT_TRUE(store()->flush());
}

std::string PackSceneStage::setting(const std::string& key)
{
    // The marker tells a missing key from one stored with an empty value.
    return store()->getStringForKey(key, "<absent>");
}

std::string PackSceneStage::storage()
{
    return engine::FileUtils::getInstance()->getWritablePath();
}

std::string PackSceneStage::serverRoot()
{
    return serverFolder->path() + "root/";
}

void PackSceneStage::publishVersion(int machine, const std::string& text)
{
    ASSERT_TRUE(engine::FileUtils::writeFile(serverRoot() + "ver-qv-" + std::to_string(machine) + "-srv", text));
}

void PackSceneStage::publishPack(int machine, const std::vector<PackEntry>& entries)
{
    ASSERT_TRUE(writePack(serverRoot() + "ass-qv-" + std::to_string(machine) + ".zip", entries));
}

// remove() returns false for a file that is not there, so a mistyped name fails the test instead
// of passing unnoticed.
void PackSceneStage::withdraw(const std::string& file)
{
    ASSERT_TRUE(std::filesystem::remove(serverRoot() + file)) << file;
}

std::string PackSceneStage::packPicture(int machine)
{
    return "qv/gfx/img_qv" + std::to_string(machine) + "_slots_bg.png";
}

// Folder entries come before the files inside them. For machine 3 the last two are "ass-qv-3/" and
// "ass-qv-3/pack.txt". A missing picture is reported but leaves an empty entry, since a function
// with a return value cannot use ASSERT.
std::vector<PackEntry> PackSceneStage::machinePack(int machine, const std::string& text)
{
    const std::string folder = "ass-qv-" + std::to_string(machine) + "/";
    const auto picture =
        engine::FileUtils::readText(engine::FileUtils::getInstance()->getResourceRoot() + packPicture(machine));
    EXPECT_TRUE(picture.has_value()) << "the stand-in resources are built";
    return {{"qv/", ""},
            {"qv/gfx/", ""},
            {packPicture(machine), picture.value_or("")},
            {folder, ""},
            {folder + "pack.txt", text}};
}

LoadingGameEx* PackSceneStage::open(int machine)
{
    enter(LoadingGame::scene(machine));
    LoadingGameEx* opened = running<LoadingGameEx>();
    EXPECT_NE(opened, nullptr) << "machine " << machine;
    loading.reset(opened);
    return opened;
}

// The condition is tested before the clock, so one that already holds plays no frame. The limit
// counts game time, while the 20 seconds of the hand-over wait are real time.
bool PackSceneStage::playUntil(const std::function<bool()>& done, double seconds)
{
    const double end = headless::elapsed() + seconds;
    while (!done()) {
        if (headless::elapsed() > end) {
            return false;
        }
        const bool atWork = loading != nullptr && (loading->getManager() != nullptr || picturesPending(*loading));
        if (atWork) {
            headless::waitForHandOver(std::chrono::seconds(20));
        } else {
            headless::step();
        }
    }
    return true;
}

bool PackSceneStage::dialogShown() const
{
    return loading != nullptr && find<ConnErrorDialogEx>(loading.get()) != nullptr;
}

// A machine scene still in its transition does not count as opened. If both endings hold at once,
// the machine wins.
PackSceneStage::Outcome PackSceneStage::playToTheEnd()
{
    const auto machineRuns = [] { return !headless::isTransitionRunning() && running<GameEx>() != nullptr; };
    if (!playUntil([&] { return machineRuns() || dialogShown(); })) {
        return Outcome::Stuck;
    }
    return machineRuns() ? Outcome::MachineOpened : Outcome::DialogShown;
}

bool PackSceneStage::loadedFrom(const std::string& fullPath)
{
    return engine::TextureCache::getInstance()->getTextureForKey(fullPath) != nullptr;
}

// Folders are listed with a trailing "/" and empty content, the same form as the names in a
// PackEntry, so the result can be compared with a pack's entries.
std::map<std::string, std::string> PackSceneStage::installedFiles()
{
    std::map<std::string, std::string> files;
    const std::filesystem::path root(storage());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() == ".download") {
            continue;
        }
        const std::string relative = std::filesystem::relative(entry.path(), root).string();
        files[entry.is_directory() ? relative + "/" : relative] =
            entry.is_directory() ? "" : engine::FileUtils::readText(entry.path().string()).value_or("<unreadable>");
    }
    return files;
}

std::map<std::string, std::string> PackSceneStage::playerSettings() const
{
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : kPlayer) {
        values[key] = setting(key);
    }
    return values;
}

}  // namespace assetstest
