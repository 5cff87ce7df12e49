/*
 * Carries one pack installation from the request to the worker's last message. update() checks the
 * version on the calling thread, then starts a worker that downloads the pack unless a usable one
 * is kept, unpacks it and posts each outcome through the helper, whose per-frame update stores the
 * versions and calls the delegate. The version text and the curl handle pass between the threads
 * without a lock, which works because checkUpdate() and update() turn back while a worker runs.
 */
#include "assets/AssetsManager.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/zip_reader.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace vornalt::extension2 {

namespace {

// The last part of the URL's path, kept to plain file-name characters, so each machine's pack has its own file.
std::string packageFileStem(const std::string& url)
{
    // The query goes first, so a "/" inside it is not taken for the last separator:
    // "a/pack.zip?v=1/2" gives "pack.zip". Without any "/", npos + 1 wraps to 0 and the whole text
    // is used.
    const std::string path = url.substr(0, url.find_first_of("?#"));
    std::string stem;
    for (const char c : path.substr(path.find_last_of('/') + 1)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        stem.push_back(plain ? c : '_');
    }
    return stem.empty() ? "package" : stem;
}

}  // namespace

AssetsManager::AssetsManager(const char* packageUrl_, const char* versionFileUrl_, const char* storagePath_)
    : storagePath(storagePath_ != nullptr ? storagePath_ : ""),
      packageUrl(packageUrl_ != nullptr ? packageUrl_ : ""),
      versionFileUrl(versionFileUrl_ != nullptr ? versionFileUrl_ : ""),
      limits(assetsTransferLimits())
{
    // Must come first: the guard gets the package file's name relative to the folder, cut off by
    // the length of storagePath with its final "/".
    checkStoragePath();
    unpackGuard.emplace(storagePath, packageFilePath().substr(storagePath.size()),
                        engine::SettingsStore::getInstance()->getFolder());
    helper = engine::Retained<Helper>::adopt(new Helper());
}

AssetsManager::~AssetsManager()
{
    // Set before the join, so that a running transfer aborts at its next progress call instead of
    // being waited out. The handle is released after the join because the worker may still be
    // using it.
    stopRequested = true;
    if (worker.joinable()) {
        worker.join();
    }
    releaseHandle();
}

void AssetsManager::checkStoragePath()
{
    if (!storagePath.empty() && storagePath.back() != '/') {
        storagePath.push_back('/');
    }
}

std::string AssetsManager::packageFilePath() const
{
    return storagePath + packageFileStem(packageUrl) + ".download";
}

void AssetsManager::releaseHandle()
{
    if (easyHandle != nullptr) {
        curl_easy_cleanup(easyHandle);
        // Null marks the handle as gone: a second release does nothing, and downLoad() makes a new
        // one.
        easyHandle = nullptr;
    }
}

bool AssetsManager::workerRunning() const
{
    // joinable() has to be asked first, since workerEnded is null until update() first starts a
    // worker.
    return worker.joinable() && !workerEnded->load();
}

void AssetsManager::joinEndedWorker()
{
    // A thread that has finished stays joinable until joined, and assigning a new std::thread over
    // a joinable one terminates the program.
    if (worker.joinable()) {
        worker.join();
    }
}

void AssetsManager::update()
{
    if (workerRunning()) {
        return;
    }
    if (versionFileUrl.empty() || packageUrl.empty() || packageUrl.find(".zip") == std::string::npos) {
        engine::log("no version file url, or no package url, or the package is not a zip file");
        return;
    }
    // On true the check leaves serverVersion filled and the handle open for the worker; on false
    // there is nothing to start.
    if (!checkUpdate()) {
        return;
    }
    pendingVersion = engine::SettingsStore::getInstance()->getStringForKey(srvVersionKey, "");
    joinEndedWorker();
    workerEnded = std::make_shared<std::atomic<bool>>(false);
    try {
        // The wrapper, not the worker's body, marks the end: it holds its own share of the flag, so it never
        // touches the downloader after the body's last message.
        worker = std::thread([this, ended = workerEnded] {
            assetsManagerDownloadAndUncompress(this);
            ended->store(true);
        });
    } catch (const std::system_error& error) {
        engine::log("can not start the download worker: %s", error.what());
        workerEnded->store(true);
        sendErrorMessage(NETWORK_FAILED);
    }
}

void AssetsManager::setDelegate(AssetsManagerDelegateProtocol* delegate_)
{
    // Read when a message is handled, not when it is posted, so a change also applies to messages
    // already queued, and null silences them.
    delegate = delegate_;
}

void AssetsManager::setConnectionTimeout(unsigned int seconds)
{
    connectionTimeout = seconds;
}

void AssetsManager::sendErrorMessage(ErrorCode code)
{
    auto* message = new _Message();
    message->kind = MSG_ERROR;
    message->payload = new ErrorNote{code, this};
    helper->sendMessage(message);
}

void AssetsManager::setSearchPath()
{
    // In front, and only once: every visit would otherwise add the folder again.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const bool absolute = !storagePath.empty() && storagePath.front() == '/';
    // A relative storage path is compared in its form under the resource root: with root "res/",
    // "packs/" matches the listed "res/packs/", which is then left out of the copy.
    const std::string resolved = absolute ? storagePath : files->getResourceRoot() + storagePath;
    std::vector<std::string> paths{storagePath};
    for (const std::string& path : files->getSearchPaths()) {
        if (path != resolved) {
            paths.push_back(path);
        }
    }
    files->setSearchPaths(paths);
}

bool AssetsManager::keptPackageUsable() const
{
    engine::ZipReader reader;
    return reader.open(packageFilePath());
}

void* assetsManagerDownloadAndUncompress(void* downloader)
{
    auto* manager = static_cast<AssetsManager*>(downloader);
    // Equal versions mean an earlier run downloaded this pack but did not get it installed, as a
    // finished install empties the stored value. With "12" pending, a server at "12" can reuse the
    // file, while "13" downloads afresh.
    const bool alreadyDownloaded = manager->pendingVersion == manager->serverVersion;
    if (!alreadyDownloaded || !manager->keptPackageUsable()) {
        if (alreadyDownloaded) {
            engine::log("the kept package of version %s is missing or unreadable; downloading it again",
                        manager->serverVersion.c_str());
        }
        if (!manager->downLoad()) {
            // downLoad() has already posted its own error, so a second message here would report
            // one failure twice.
            return nullptr;
        }
        // Posted before the unpack, so that the version is remembered as downloaded even if
        // unpacking fails and a later run can start from the kept file.
        auto* downloaded = new AssetsManager::_Message();
        downloaded->kind = AssetsManager::MSG_DOWNLOADED;
        downloaded->payload = manager;
        manager->helper->sendMessage(downloaded);
    }
    if (manager->uncompress()) {
        auto* installed = new AssetsManager::_Message();
        installed->kind = AssetsManager::MSG_INSTALLED;
        installed->payload = manager;
        manager->helper->sendMessage(installed);
    } else {
        manager->sendErrorMessage(AssetsManager::UNZIP_FAILED);
    }
    // Nothing of the downloader is touched from here on: the delegate may destroy it on that message.
    return nullptr;
}

void AssetsManagerDelegateProtocol::onError(AssetsManager::ErrorCode) {}

void AssetsManagerDelegateProtocol::onProgress(int) {}

void AssetsManagerDelegateProtocol::onSuccess() {}

}  // namespace vornalt::extension2
