// LoadingGameEx: the loading scene of machines 3 and up. Before the machine's preload it installs a newer
// asset pack when the server offers one, showing the download percentage; when the installation fails the
// machine opens with the pack installed earlier, or, without one, the connection-error dialog leads back to
// the lobby.
#pragma once

#include "LoadingGame.h"
#include "assets/AssetsManager.h"

#include <memory>

namespace engine {
class Label;
}  // namespace engine

class LoadingGameEx : public LoadingGame, public vornalt::extension2::AssetsManagerDelegateProtocol {
public:
    explicit LoadingGameEx(int machineNumber) : LoadingGame(machineNumber) {}

    // The loading picture, the back key and the check 0.3 s later, with the empty percentage label.
    bool init() override;
    // Asks the downloader for a newer pack; without one (or without the server) the preload starts at once.
    void async(float) override;
    // A scene that leaves the stage ends its download: nothing of it may act on the game afterwards.
    void onExit() override;

    void onError(vornalt::extension2::AssetsManager::ErrorCode errorCode) override;
    void onProgress(int percent) override;
    void onSuccess() override;

    // The downloader while one is at work; null before the check and after its last result.
    const vornalt::extension2::AssetsManager* getManager() const { return manager.get(); }
    const engine::Label* getPercentLabel() const { return percentLabel; }

private:
    // The settings key of the installed version, and of a downloaded but not yet unpacked one.
    std::string installedVersionKey() const;
    std::string pendingVersionKey() const;
    // "httpsrv" from the remote configuration; the built-in asset server when that is absent or empty.
    static std::string assetBaseUrl();
    // A pack installed earlier is what the machine opens with: its folder goes in front of the search paths.
    void preferInstalledPack();
    // The machine's own preload, with whatever pack is installed.
    void startPreload();

    // Owned: made by async; destroyed with its last result, at the scene's exit, or with the scene before
    // anything else of it, so that no result reaches a scene being taken apart.
    std::unique_ptr<vornalt::extension2::AssetsManager> manager;
    // A child of the layer.
    engine::Label* percentLabel = nullptr;
    // Set just before update() is asked for: an error posted earlier is the first check's, already acted on.
    bool updateRequested = false;
};
