// The asset-pack downloader: checks a machine's pack version, then downloads and unpacks a newer pack on a
// worker, reporting to its delegate on the main loop.
#pragma once

#include "assets/AssetsTransferLimits.h"

#include "engine/ref.h"
#include "engine/zip_extraction.h"

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vornalt::extension2 {

class AssetsManagerDelegateProtocol;
class AssetsManager;

// The worker's body; its argument is the downloader.
void* assetsManagerDownloadAndUncompress(void* downloader);
// Progress of the pack transfer, called on the worker: posts the whole percentage when it changed. Non-zero
// stops the transfer (the downloader is being destroyed).
int assetsManagerProgressFunc(void* downloader, double totalToDownload, double nowDownloaded, double totalToUpload,
                              double nowUploaded);
// libcurl write call-backs: the version text into the downloader (refused past its size limit), the pack into
// the temporary package file (a FILE*). Fewer bytes taken than given end the transfer as a failure.
std::size_t appendVersionText(char* data, std::size_t size, std::size_t count, void* downloader);
std::size_t writePackageData(char* data, std::size_t size, std::size_t count, void* packageFile);

class AssetsManager {
public:
    enum ErrorCode {
        FILE_CREATE_FAILED = 0,
        NETWORK_FAILED = 1,
        NO_NEWER_VERSION = 2,
        UNZIP_FAILED = 3,
    };

    // One message from the worker (or the check) to the main loop; the sender allocates it and its payload,
    // the main loop frees both after handling.
    struct _Message {
        int kind = 0;
        void* payload = nullptr;
    };
    static constexpr int MSG_INSTALLED = 0;
    static constexpr int MSG_DOWNLOADED = 1;
    static constexpr int MSG_PROGRESS = 2;
    static constexpr int MSG_ERROR = 3;

    struct ProgressNote {
        int percent = 0;
        AssetsManager* manager = nullptr;
    };
    struct ErrorNote {
        ErrorCode code = NETWORK_FAILED;
        AssetsManager* manager = nullptr;
    };

    // The message queue: filled from any thread, drained on the main loop one message per frame.
    class Helper : public engine::Ref {
    public:
        // Registered for the per-frame update at priority 0 until destroyed; messages still queued then are
        // dropped.
        Helper();
        ~Helper() override;

        void sendMessage(_Message* message);
        virtual void update(float dt);
        void handleUpdateSucceed(_Message* message);

    private:
        std::list<_Message*> queue;
        std::mutex queueMutex;
    };

    // storagePath gets a trailing "/" when it has none.
    AssetsManager(const char* packageUrl, const char* versionFileUrl, const char* storagePath);
    // Stops a running worker (a transfer is aborted, an unpack ends between entries, the installed pack
    // left as it was) and joins it; messages not yet handled are dropped, no delegate call follows.
    virtual ~AssetsManager();
    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

    // Fetches the version file (blocking, within the version check's time limit) and compares it with the
    // installed version: true when the server's is newer. Refused (false, nothing posted) while a worker runs.
    virtual bool checkUpdate();
    // Checks again and, when the server's version is newer, starts the worker that installs the pack.
    virtual void update();

    void setDelegate(AssetsManagerDelegateProtocol* delegate);
    void setConnectionTimeout(unsigned int seconds);
    // Posts an error for this downloader; from either thread.
    void sendErrorMessage(ErrorCode code);

    // The worker's steps.
    bool downLoad();
    bool uncompress();
    bool createDirectory(const char* path);
    void setSearchPath();

    // The temporary package file: one per pack URL, in storagePath.
    std::string packageFilePath() const;

    // Settings keys of the installed version and of the downloaded but not yet unpacked one; set by the client.
    std::string curVersionKey;
    std::string srvVersionKey;

private:
    friend void* assetsManagerDownloadAndUncompress(void* downloader);
    friend int assetsManagerProgressFunc(void*, double, double, double, double);
    friend std::size_t appendVersionText(char*, std::size_t, std::size_t, void*);

    bool _createDirectory(std::string& path);
    void checkStoragePath();
    void releaseHandle();
    bool workerRunning() const;
    // Joins a worker that has ended, so that a new one can be recorded.
    void joinEndedWorker();
    bool keptPackageUsable() const;

    std::string storagePath;
    std::string serverVersion;
    std::string packageUrl;
    std::string versionFileUrl;
    std::string pendingVersion;
    CURL* easyHandle = nullptr;
    // Made by the constructor; its release with the downloader ends its per-frame update.
    engine::Retained<Helper> helper;
    std::thread worker;
    unsigned int connectionTimeout = 0;
    AssetsManagerDelegateProtocol* delegate = nullptr;

    // The bounds of this downloader's waits, taken from the process-wide setting when it is made.
    AssetsTransferLimits limits;
    // Which entry names the unpack refuses; built on the main loop with the downloader.
    std::optional<engine::ZipExtractionGuard> unpackGuard;
    // Set by the worker's own wrapper when the worker has ended, so it is read without touching the worker.
    std::shared_ptr<std::atomic<bool>> workerEnded;
    std::atomic<bool> stopRequested{false};
    bool versionTextTooLong = false;
    int lastPercent = -1;
};

// What the downloader tells its client, on the main loop. The client may destroy the downloader inside any of
// these calls.
class AssetsManagerDelegateProtocol {
public:
    virtual void onError(AssetsManager::ErrorCode errorCode);
    virtual void onProgress(int percent);
    virtual void onSuccess();

protected:
    ~AssetsManagerDelegateProtocol() = default;
};

}  // namespace vornalt::extension2
