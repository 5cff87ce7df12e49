// The stage of the asset-pack loading scene: the real front-end scenes on the 960 x 640 stage with the
// stand-in resources, frames of 1/64 s, a player whose store names the local pack server as the asset
// server, and that server serving a folder the test fills.
#pragma once

#include "LoadingGameEx.h"
#include "assets/support/pack_archive.h"
#include "game/support/front_stage.h"
#include "support/pack_server.h"

#include "engine/ref.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace assetstest {

class PackSceneStage : public testsupport::FrontStage {
public:
    // Where a loading scene ended up.
    enum class Outcome { MachineOpened, DialogShown, Stuck };

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new process whose store holds the player's settings and these; "httpsrv" is the pack server unless
    // given here.
    void startPlayer(const std::map<std::string, std::string>& settings = {});
    // A new process on the same store and writable path.
    void restartPlayer();
    // Writes a setting of the store as the remote configuration would, flushed.
    static void saveSetting(const std::string& key, const std::string& value);
    static std::string setting(const std::string& key);

    // The writable path, where the packs are unpacked; ends with "/".
    static std::string storage();
    static std::string serverRoot();
    void publishVersion(int machine, const std::string& text);
    void publishPack(int machine, const std::vector<PackEntry>& entries);
    void withdraw(const std::string& file);
    // A pack of the machine: its own folder with "pack.txt" holding the text, and a picture of the machine's
    // scene (real PNG bytes) that takes the place of the bundled one.
    static std::vector<PackEntry> machinePack(int machine, const std::string& text);
    // The pack's picture that the machine's scene loads.
    static std::string packPicture(int machine);

    // Opens the machine's loading scene as a lobby card does and runs the frame in which it enters.
    LoadingGameEx* open(int machine);
    // Plays frames until the condition holds; while the scene's downloader or its picture loads are at work,
    // each frame first waits for their hand-over. False when it did not hold within the game seconds.
    bool playUntil(const std::function<bool()>& done, double seconds = 60.0);
    // Plays the opened scene until the machine's scene runs or the connection-error dialog has come.
    Outcome playToTheEnd();
    bool dialogShown() const;

    // Whether the texture cache holds the picture as loaded from that full path.
    static bool loadedFrom(const std::string& fullPath);
    // Every file below the storage path, with its content (the temporary package files left out).
    static std::map<std::string, std::string> installedFiles();
    std::map<std::string, std::string> playerSettings() const;

    // The loading scene last opened, kept so that it can be watched after it has left the stage.
    engine::Retained<LoadingGameEx> loading;

    static inline testsupport::PackServer* server = nullptr;
    static inline testsupport::TempFolder* serverFolder = nullptr;
};

}  // namespace assetstest
