/*
 * Sets up libcurl handles that speak only HTTPS, verify peer and host, and keep to the caller's
 * time limits. Library setup runs once, before any handle is configured. The CA bundle path is
 * shared by all threads under caMutex and is read when a handle is configured, so a later change
 * does not reach existing handles.
 */
#include "engine/secure_transfer.h"

#include "engine/engine_hooks.h"
#include "engine/log.h"

#include <mutex>

namespace engine {

namespace {

// A long because curl_easy_setopt is variadic and reads numeric options as long; the casts and L
// suffixes below serve the same end.
constexpr long maxRedirects = 8;

std::mutex caMutex;
std::string caBundle;

bool transferLibraryReady()
{
    // A local static is initialised once even with several threads, and a failure is remembered,
    // not retried.
    static const bool ready = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            log("libcurl could not be set up; every transfer will fail");
            return false;
        }
        return true;
    }();
    return ready;
}

}  // namespace

void setTransferCaBundle(const std::string& path)
{
    static std::once_flag resetRegistered;
    // Done before the lock is taken, as the registered hook calls this function, which locks
    // caMutex itself.
    std::call_once(resetRegistered, [] { registerResetHook([] { setTransferCaBundle(""); }); });
    std::lock_guard<std::mutex> lock(caMutex);
    caBundle = path;
}

std::string transferCaBundle()
{
    std::lock_guard<std::mutex> lock(caMutex);
    return caBundle;
}

bool applySecureTransfer(CURL* handle, const TransferLimits& limits)
{
    if (handle == nullptr || !transferLibraryReady()) {
        return false;
    }
    const std::string trusted = transferCaBundle();
    // Every option is checked: a transfer that silently lost its verification must not run.
    bool configured = true;
    auto set = [&](CURLoption option, auto value) {
        // After the first failure the remaining options are skipped. On false the handle is only
        // partly configured and must not be used.
        configured = configured && curl_easy_setopt(handle, option, value) == CURLE_OK;
    };
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, maxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl copies the path, so the local string may go.
    if (!trusted.empty()) {
        set(CURLOPT_CAINFO, trusted.c_str());
    }
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    set(CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallDuration.count()));
    return configured;
}

// The caller owns the handle and frees it with curl_easy_cleanup; null means that setup failed.
CURL* newSecureTransfer(const TransferLimits& limits)
{
    if (!transferLibraryReady()) {
        return nullptr;
    }
    CURL* handle = curl_easy_init();
    if (handle != nullptr && !applySecureTransfer(handle, limits)) {
        curl_easy_cleanup(handle);
        return nullptr;
    }
    return handle;
}

}  // namespace engine
