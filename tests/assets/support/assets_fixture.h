// A fixture for the asset-pack downloader: a fresh engine whose writable path (with the settings store inside)
// lies in a throw-away folder, and the local pack server serving a folder the test fills.
#pragma once

#include "assets/AssetsManager.h"
#include "assets/support/pack_archive.h"
#include "assets/support/pack_server.h"
#include "game/support/game_fixture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace assetstest {

using vornalt::extension2::AssetsManager;
using vornalt::extension2::AssetsManagerDelegateProtocol;

// Records what the downloader reports, with the frame of each result; `then` runs after each one.
class Recorder final : public AssetsManagerDelegateProtocol {
public:
    void onError(AssetsManager::ErrorCode errorCode) override;
    void onProgress(int percent) override;
    void onSuccess() override;

    bool finished() const { return successes > 0 || !errors.empty(); }

    std::vector<int> percents;
    std::vector<AssetsManager::ErrorCode> errors;
    int successes = 0;
    // The frame of every result, in order.
    std::vector<std::uint64_t> frames;
    bool allOnMainThread = true;
    std::function<void()> then;

private:
    void noteResult();
    std::thread::id mainThread_ = std::this_thread::get_id();
};

class AssetsTest : public testsupport::GameTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The writable path, where packs are unpacked; ends with "/".
    std::string storage() const;
    static std::string serverRoot();
    static std::string versionFileName(int machine);
    static std::string packFileName(int machine);

    void publishVersion(int machine, const std::string& text);
    void publishPack(int machine, const std::vector<PackEntry>& entries);

    // A downloader for the machine as the loading scene sets it up, reporting to the recorder.
    std::unique_ptr<AssetsManager> makeManager(int machine, Recorder& recorder);
    // Steps the frame loop, waiting for the worker's hand-overs, until the condition holds.
    bool runUntil(const std::function<bool()>& done);
    // Publishes and installs a pack through checkUpdate and update; the installation must succeed.
    void install(int machine, const std::string& version, const std::vector<PackEntry>& entries);

    // Every file below the storage path outside the settings folder, with its content; links as "-> target".
    std::map<std::string, std::string> storageFiles() const;
    // The player's own settings, which no installation may change.
    std::map<std::string, std::string> playerSettings() const;
    std::string setting(const std::string& key) const;

    static inline PackServer* server = nullptr;
    static inline testsupport::TempFolder* serverFolder = nullptr;
};

}  // namespace assetstest
