#include "assets/support/assets_fixture.h"

#include "engine/file_utils.h"
#include "engine/secure_transfer.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"
#include "support/direct_connection.h"

#include <chrono>
#include <filesystem>

namespace assetstest {

namespace {

const std::vector<std::string> playerKeys{"chips", "sound_on", "uuid"};

}  // namespace

void Recorder::onError(AssetsManager::ErrorCode errorCode)
{
    errors.push_back(errorCode);
    noteResult();
}

void Recorder::onProgress(int percent)
{
    percents.push_back(percent);
    noteResult();
}

void Recorder::onSuccess()
{
    ++successes;
    noteResult();
}

void Recorder::noteResult()
{
    frames.push_back(engine::headless::frameCount());
    allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread_;
    if (then) {
        then();
    }
}

void AssetsTest::SetUpTestSuite()
{
    testsupport::connectDirectly();
    serverFolder = new testsupport::TempFolder();
    std::filesystem::create_directories(serverRoot());
    server = new testsupport::PackServer(serverRoot(), serverFolder->path() + "certs");
}

void AssetsTest::TearDownTestSuite()
{
    delete server;
    delete serverFolder;
}

void AssetsTest::SetUp()
{
    GameTest::SetUp();
    ASSERT_TRUE(server->running()) << "the pack server of tools/ did not start";
    // The store inside the writable path, where the app keeps it by default and where no entry may reach.
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->open(storage() + "settings");
    store->setStringForKey("chips", "123456");
    store->setStringForKey("sound_on", "1");
    store->setStringForKey("uuid", "player-1");
    ASSERT_TRUE(store->flush());
    engine::setTransferCaBundle(server->caFile());
    ASSERT_TRUE(server->command("reset"));
    for (const auto& file : std::filesystem::directory_iterator(serverRoot())) {
        std::filesystem::remove_all(file.path());
    }
    server->requests();
}

std::string AssetsTest::storage() const
{
    return engine::FileUtils::getInstance()->getWritablePath();
}

std::string AssetsTest::serverRoot()
{
    return serverFolder->path() + "root/";
}

std::string AssetsTest::versionFileName(int machine)
{
    return "ver-qv-" + std::to_string(machine) + "-srv";
}

std::string AssetsTest::packFileName(int machine)
{
    return "ass-qv-" + std::to_string(machine) + ".zip";
}

void AssetsTest::publishVersion(int machine, const std::string& text)
{
    ASSERT_TRUE(engine::FileUtils::writeFile(serverRoot() + versionFileName(machine), text));
}

void AssetsTest::publishPack(int machine, const std::vector<PackEntry>& entries)
{
    ASSERT_TRUE(writePack(serverRoot() + packFileName(machine), entries));
}

std::unique_ptr<AssetsManager> AssetsTest::makeManager(int machine, Recorder& recorder)
{
    auto manager = std::make_unique<AssetsManager>((server->base() + packFileName(machine)).c_str(),
                                                   (server->base() + versionFileName(machine)).c_str(),
                                                   storage().c_str());
    manager->setConnectionTimeout(10);
    manager->curVersionKey = "ver-qv-" + std::to_string(machine) + "-cur";
    manager->srvVersionKey = "ver-qv-" + std::to_string(machine) + "-srv";
    manager->setDelegate(&recorder);
    return manager;
}

bool AssetsTest::runUntil(const std::function<bool()>& done)
{
    // Each wait ends as soon as a hand-over is queued; the limit only bounds a worker that never reports.
    for (int round = 0; round < 5000 && !done(); ++round) {
        engine::headless::waitForHandOver(std::chrono::seconds(20));
    }
    return done();
}

void AssetsTest::install(int machine, const std::string& version, const std::vector<PackEntry>& entries)
{
    publishVersion(machine, version);
    publishPack(machine, entries);
    Recorder recorder;
    auto manager = makeManager(machine, recorder);
    ASSERT_TRUE(manager->checkUpdate());
    manager->update();
    ASSERT_TRUE(runUntil([&] { return recorder.finished(); }));
    ASSERT_EQ(recorder.successes, 1) << "errors: " << recorder.errors.size();
}

std::map<std::string, std::string> AssetsTest::storageFiles() const
{
    std::map<std::string, std::string> files;
    const std::filesystem::path root(storage());
    const std::filesystem::path settings = root / "settings";
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path() == settings) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string relative = std::filesystem::relative(it->path(), root).string();
        if (it->is_symlink()) {
            files[relative] = "-> " + std::filesystem::read_symlink(it->path()).string();
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            files[relative + "/"] = "";
        } else {
            files[relative] = engine::FileUtils::readText(it->path().string()).value_or("<unreadable>");
        }
    }
    return files;
}

std::map<std::string, std::string> AssetsTest::playerSettings() const
{
    std::map<std::string, std::string> values;
    for (const std::string& key : playerKeys) {
        values[key] = setting(key);
    }
    return values;
}

std::string AssetsTest::setting(const std::string& key) const
{
    return engine::SettingsStore::getInstance()->getStringForKey(key, "<absent>");
}

}  // namespace assetstest
