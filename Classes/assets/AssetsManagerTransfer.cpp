/*
 * Does the network work: the version check on the caller's thread, the pack download on the
 * worker, and the libcurl call-backs for both. One easy handle serves the two transfers:
 * checkUpdate() leaves it open when it finds a newer version, and downLoad() gives it new limits,
 * target and call-backs and then releases it. Failures are returned as false and, in most cases,
 * also posted as messages for the delegate.
 */
#include "assets/AssetsManager.h"

#include "Util.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/secure_transfer.h"
#include "engine/settings_store.h"

#include <algorithm>
#include <cstdio>

namespace vornalt::extension2 {

namespace {

bool isSuccessStatus(long status)
{
    return status >= 200 && status <= 299;
}

// Adapts libcurl's integer progress call-back to the function taking doubles. The result is handed
// back unchanged, because a non-zero value is what makes libcurl abort.
int reportTransferProgress(void* downloader, curl_off_t totalToDownload, curl_off_t nowDownloaded,
                           curl_off_t totalToUpload, curl_off_t nowUploaded)
{
    return assetsManagerProgressFunc(downloader, static_cast<double>(totalToDownload),
                                     static_cast<double>(nowDownloaded), static_cast<double>(totalToUpload),
                                     static_cast<double>(nowUploaded));
}

}  // namespace

std::size_t appendVersionText(char* data, std::size_t size, std::size_t count, void* downloader)
{
    auto* manager = static_cast<AssetsManager*>(downloader);
    const std::size_t bytes = size * count;
    // The text can arrive in several pieces, so the limit is held against the sum before anything
    // is appended: with a limit of 64 and 60 bytes held, 4 more fit and 5 are refused. The flag
    // lets checkUpdate() tell this case from other write failures.
    if (manager->serverVersion.size() + bytes > manager->limits.versionTextLimit) {
        manager->versionTextTooLong = true;
        return 0;
    }
    manager->serverVersion.append(data, bytes);
    return bytes;
}

std::size_t writePackageData(char* data, std::size_t size, std::size_t count, void* packageFile)
{
    // fwrite counts whole items while libcurl expects bytes, hence the multiplication. A full disk
    // gives a smaller number, which ends the transfer.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(packageFile)) * size;
}

int assetsManagerProgressFunc(void* downloader, double totalToDownload, double nowDownloaded, double, double)
{
    auto* manager = static_cast<AssetsManager*>(downloader);
    // Set by the destructor, which is waiting in join() for this transfer to end.
    if (manager->stopRequested) {
        return 1;
    }
    // The total is 0 while the size is unknown, which counts as 0 percent and avoids the division.
    // The cast below drops the fraction: 1999 of 2000 bytes is 99.95 and reports 99, so 100
    // appears only when the announced size is reached.
    const double share = totalToDownload > 0 ? nowDownloaded / totalToDownload * 100 : 0;
    const int percent = static_cast<int>(std::clamp(share, 0.0, 100.0));
    // libcurl reports many times per percent; each message costs the main loop a frame, so only changes go.
    if (percent == manager->lastPercent) {
        return 0;
    }
    manager->lastPercent = percent;
    auto* message = new AssetsManager::_Message();
    message->kind = AssetsManager::MSG_PROGRESS;
    message->payload = new AssetsManager::ProgressNote{percent, manager};
    manager->helper->sendMessage(message);
    engine::log("downloading... %d%%", percent);
    return 0;
}

bool AssetsManager::checkUpdate()
{
    if (versionFileUrl.empty()) {
        return false;
    }
    // The worker reads the version and the handle until it ends; a check meanwhile would change both under it.
    if (workerRunning()) {
        engine::log("the pack is being installed; no version check until it ends");
        return false;
    }
    // An earlier check that found a newer version may have left its handle open.
    releaseHandle();
    engine::TransferLimits checkLimits;
    checkLimits.connectTimeout = std::chrono::seconds(connectionTimeout);
    // The check blocks its caller, so it gets a limit on the total time, which the pack download
    // does without.
    checkLimits.totalTimeout = limits.versionCheckTimeout;
    easyHandle = engine::newSecureTransfer(checkLimits);
    if (easyHandle == nullptr) {
        engine::log("can not init curl");
        sendErrorMessage(NETWORK_FAILED);
        return false;
    }

    // appendVersionText() only adds to the text: without the clearing, an old "12" followed by a
    // new "13" would read as 1213.
    serverVersion.clear();
    versionTextTooLong = false;
    // The chain stops at the first option that is refused. The request is then not sent, and
    // CURLE_FAILED_INIT leads into the error branch below.
    bool configured = curl_easy_setopt(easyHandle, CURLOPT_URL, versionFileUrl.c_str()) == CURLE_OK &&
                      curl_easy_setopt(easyHandle, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
                      curl_easy_setopt(easyHandle, CURLOPT_WRITEFUNCTION, &appendVersionText) == CURLE_OK &&
                      curl_easy_setopt(easyHandle, CURLOPT_WRITEDATA, static_cast<void*>(this)) == CURLE_OK &&
                      curl_easy_setopt(easyHandle, CURLOPT_NOPROGRESS, 1L) == CURLE_OK;
    const CURLcode result = configured ? curl_easy_perform(easyHandle) : CURLE_FAILED_INIT;
    long status = 0;
    curl_easy_getinfo(easyHandle, CURLINFO_RESPONSE_CODE, &status);
    // An error page is never a version: only a complete 2xx answer within the size limit counts.
    if (result != CURLE_OK || !isSuccessStatus(status)) {
        sendErrorMessage(NETWORK_FAILED);
        engine::log("can not get version file content, error code is %d", static_cast<int>(result));
        if (result == CURLE_OK) {
            engine::log("the version file was answered with HTTP status %ld", status);
        } else if (versionTextTooLong) {
            engine::log("the version file is longer than %zu bytes", limits.versionTextLimit);
        }
        // Drops whatever part of an answer or error page had arrived.
        serverVersion.clear();
        releaseHandle();
        return false;
    }

    // With nothing installed yet the default "0" makes any positive server version newer.
    const std::string installed = engine::SettingsStore::getInstance()->getStringForKey(curVersionKey, "0");
    engine::log(">>compare version for key:%s, recode:%s, server:%s", curVersionKey.c_str(), installed.c_str(),
                serverVersion.c_str());
    // Compared as numbers, so "9" is older than "10", which a text comparison would reverse. Only
    // the leading integer counts: "1.2" and "1.3" both read as 1 and are equal, and an answer
    // without a number reads as 0.
    if (Util::atollEx(installed) < Util::atollEx(serverVersion)) {
        engine::log("there is a new version: %s", serverVersion.c_str());
        return true;
    }
    // Being up to date also reaches the delegate through onError(), in a later frame and not
    // during this call.
    sendErrorMessage(NO_NEWER_VERSION);
    engine::log("there is not new version");
    releaseHandle();
    // A finished install sets the search path itself; this call does it for runs in which the pack
    // is already current.
    setSearchPath();
    return false;
}

bool AssetsManager::downLoad()
{
    const std::string outFileName = packageFilePath();
    // Mode "w" empties a file left by an earlier download, so old bytes never mix with the new
    // pack.
    std::FILE* packageFile = std::fopen(outFileName.c_str(), "wbe");
    if (packageFile == nullptr) {
        releaseHandle();
        engine::log("can not create file %s", outFileName.c_str());
        sendErrorMessage(FILE_CREATE_FAILED);
        return false;
    }

    engine::TransferLimits packLimits;
    packLimits.connectTimeout = std::chrono::seconds(connectionTimeout);
    packLimits.stallBytesPerSecond = limits.stallBytesPerSecond;
    packLimits.stallDuration = limits.stallDuration;
    // Null only when no successful check came before; update() always hands over the handle of its
    // check.
    if (easyHandle == nullptr) {
        easyHandle = engine::newSecureTransfer(packLimits);
    }
    // No real percentage equals -1, so the first progress call always posts, even at 0.
    lastPercent = -1;
    // The check's handle, given the pack's limits: no total time, only the stall limit.
    bool transferred = easyHandle != nullptr && engine::applySecureTransfer(easyHandle, packLimits) &&
                       curl_easy_setopt(easyHandle, CURLOPT_URL, packageUrl.c_str()) == CURLE_OK &&
                       curl_easy_setopt(easyHandle, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
                       curl_easy_setopt(easyHandle, CURLOPT_WRITEFUNCTION, &writePackageData) == CURLE_OK &&
                       curl_easy_setopt(easyHandle, CURLOPT_WRITEDATA, static_cast<void*>(packageFile)) == CURLE_OK &&
                       curl_easy_setopt(easyHandle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
                       curl_easy_setopt(easyHandle, CURLOPT_XFERINFOFUNCTION, &reportTransferProgress) == CURLE_OK &&
                       curl_easy_setopt(easyHandle, CURLOPT_XFERINFODATA, static_cast<void*>(this)) == CURLE_OK;
    CURLcode result = CURLE_FAILED_INIT;
    long status = 0;
    if (transferred) {
        result = curl_easy_perform(easyHandle);
        curl_easy_getinfo(easyHandle, CURLINFO_RESPONSE_CODE, &status);
        transferred = result == CURLE_OK && isSuccessStatus(status);
    }
    // After this nothing can write to the package file any more, so it can be flushed and closed.
    releaseHandle();

    // The file counts only when every byte reached it: the flush and the close are checked as well.
    const bool flushed = std::fflush(packageFile) == 0;
    // A statement of its own, so that the file is closed even when the flush failed.
    const bool closed = std::fclose(packageFile) == 0;
    if (transferred && flushed && closed) {
        engine::log("succeed downloading package %s", packageUrl.c_str());
        return true;
    }
    // A partial file or an error page is never kept as the pack.
    engine::FileUtils::removeFile(outFileName);
    // When neither branch applies, the transfer itself succeeded and the flush or the close
    // failed; that too is posted as NETWORK_FAILED.
    if (result != CURLE_OK) {
        engine::log("the package transfer ended with libcurl error %d", static_cast<int>(result));
    } else if (!isSuccessStatus(status)) {
        engine::log("the package was answered with HTTP status %ld", status);
    }
    engine::log("error when download package");
    sendErrorMessage(NETWORK_FAILED);
    return false;
}

}  // namespace vornalt::extension2
