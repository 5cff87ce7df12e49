/*
 * Puts an asset pack check between the loading picture and the preload. The step that init
 * schedules arrives in async, which makes a downloader with this scene as its delegate and either
 * starts an update or goes straight on to LobbyLoading::async. An update ends in onSuccess or
 * onError, and these decide whether the preload follows. updateRequested tells onError which of
 * the two paths a result belongs to.
 */
#include "LoadingGameEx.h"

#include "ConnErrorDialogEx.h"
#include "ServerUrls.h"

#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <string>

namespace {

using vornalt::extension2::AssetsManager;

constexpr unsigned int kConnectTimeoutSeconds = 10;
// The settings key the remote configuration writes the asset server into.
const char* const kAssetServerKey = "httpsrv";

// An absent key and a stored empty text read the same here, and callers treat both as "not set".
std::string settingOrEmpty(const std::string& key)
{
    return engine::SettingsStore::getInstance()->getStringForKey(key, "");
}

}  // namespace

bool LoadingGameEx::init()
{
    if (!LobbyLoading::init()) {
        return false;
    }
    percentLabel = engine::Label::createWithBMFont("", "qv/fnt/fnt11.fnt", 0.0f, engine::TextHAlignment::LEFT);
    percentLabel->setPosition(467.5f, 180.0f);
    addChild(percentLabel);
    return true;
}

std::string LoadingGameEx::installedVersionKey() const
{
    return "ver-qv-" + std::to_string(machine) + "-cur";
}

std::string LoadingGameEx::pendingVersionKey() const
{
    return "ver-qv-" + std::to_string(machine) + "-srv";
}

std::string LoadingGameEx::assetBaseUrl()
{
    const std::string configured = settingOrEmpty(kAssetServerKey);
    return configured.empty() ? serverurls::assetBaseUrl() : configured;
}

void LoadingGameEx::async(float)
{
    const std::string curKey = installedVersionKey();
    const std::string srvKey = pendingVersionKey();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string storage = files->getWritablePath();
    // Listed once, however often the machine is visited.
    const std::string packFolder = storage + "ass-qv-" + std::to_string(machine);
    if (!files->hasSearchPath(packFolder)) {
        files->addSearchPathBack(packFolder);
    }
    const std::string base = assetBaseUrl();
    // The parts are simply joined, so the base must end with its own separator. Machine 3 asks for
    // ver-qv-3-srv and ass-qv-3.zip below it.
    const std::string versionUrl = base + "ver-qv-" + std::to_string(machine) + "-srv";
    const std::string packUrl = base + "ass-qv-" + std::to_string(machine) + ".zip";

    manager = std::make_unique<AssetsManager>(packUrl.c_str(), versionUrl.c_str(), storage.c_str());
    manager->setConnectionTimeout(kConnectTimeoutSeconds);
    manager->curVersionKey = curKey;
    manager->srvVersionKey = srvKey;
    manager->setDelegate(this);
    engine::log("key of cur ver code:%s", curKey.c_str());
    engine::log("key of srv ver code:%s", srvKey.c_str());
    engine::log("url of version file:%s", versionUrl.c_str());
    engine::log("url of assets file:%s", packUrl.c_str());
    engine::log("path of assets saved:%s", storage.c_str());

    if (manager->checkUpdate()) {
        updateRequested = true;
        manager->update();
        return;
    }
    // The check posted its outcome; the downloader stays until that arrives and is then let go.
    preferInstalledPack();
    // The base class is named on purpose: a plain async call would be virtual and start this check
    // over again.
    LobbyLoading::async(0.0f);
}

void LoadingGameEx::onExit()
{
    manager.reset();
    LoadingGame::onExit();
}

void LoadingGameEx::preferInstalledPack()
{
    // Reads the key from the downloader, so it must be called while manager is still set; onError
    // therefore calls it before its reset. With no version recorded the search paths stay as they
    // are.
    if (!settingOrEmpty(manager->curVersionKey).empty()) {
        manager->setSearchPath();
    }
}

void LoadingGameEx::onProgress(int percent)
{
    engine::log("GameLoadingEx::onProgress, percent:%d", percent);
    const std::string text = std::to_string(percent) + "%";
    // Repeated reports of the same percentage leave the label untouched.
    if (percentLabel->getString() != text) {
        percentLabel->setString(text);
    }
}

void LoadingGameEx::onSuccess()
{
    engine::log("GameLoadingEx::onSuccess");
    // The downloader is gone after this, so nothing below may read from it.
    manager.reset();
    for (const std::string& path : engine::FileUtils::getInstance()->getSearchPaths()) {
        engine::log("search:%s", path.c_str());
    }
    LobbyLoading::async(0.0f);
}

void LoadingGameEx::onError(AssetsManager::ErrorCode errorCode)
{
    engine::log("GameLoadingEx::onError, code:%d", static_cast<int>(errorCode));
    if (!updateRequested) {
        // The first check's outcome: the preload has been running since that check.
        manager.reset();
        return;
    }
    // A copy, because the log line further down still needs the key after the downloader has been
    // destroyed.
    const std::string curKey = manager->curVersionKey;
    const std::string installed = settingOrEmpty(curKey);
    const std::string pending = settingOrEmpty(manager->srvVersionKey);
    // An installed version alone is not enough: with "5" installed and nothing pending the machine
    // opens, but with "6" still pending the error dialog comes instead.
    const bool openWithInstalled = !installed.empty() && pending.empty();
    if (openWithInstalled) {
        preferInstalledPack();
    }
    manager.reset();
    if (openWithInstalled) {
        engine::log("already download assets:%s, version:%s", curKey.c_str(), installed.c_str());
        LobbyLoading::async(0.0f);
        return;
    }
    engine::log("anyway, fail for downloading assets");
    addChild(ConnErrorDialogEx::create(0));
}
