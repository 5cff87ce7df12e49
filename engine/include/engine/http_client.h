// The shared HTTPS client: GET requests run in order on one worker thread, completions on the main loop.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpClient;

// The outcome of one request. Succeeded only when the transfer worked and the status is 2xx.
struct HttpResponse {
    bool succeeded = false;
    // Why it failed, for example "HTTP 404" or the transfer error; empty on success.
    std::string errorText;
    // The HTTP status, 0 when no response arrived.
    long statusCode = 0;
    std::vector<char> body;
};

// The completion gets the client and the response; the response is never null and lives for the call.
using HttpCompletion = std::function<void(HttpClient* client, HttpResponse* response)>;

struct HttpRequest {
    std::string url;
    HttpCompletion completion;
};

class HttpClient {
public:
    // The process-wide client.
    static HttpClient* getInstance();

    // Queues a GET. The completion runs exactly once, on the main loop, also on failure; after the end
    // (or for a request sent after it) it never runs.
    void send(HttpRequest request);

    // Verification of the server's certificate and host name is always on; only the trusted roots change.
    // Empty means the system's store. They are the process's, shared with every secure transfer
    // (setTransferCaBundle in secure_transfer.h).
    void setCaBundlePath(const std::string& path);
    void setConnectTimeout(std::chrono::milliseconds timeout);
    void setTotalTimeout(std::chrono::milliseconds timeout);
    // A transfer slower than bytesPerSecond for the whole duration fails.
    void setStallLimit(long bytesPerSecond, std::chrono::seconds duration);
    // A larger body makes the request fail.
    void setBodyLimit(std::size_t bytes);

    static constexpr std::chrono::milliseconds defaultConnectTimeout{std::chrono::seconds(10)};
    static constexpr std::chrono::milliseconds defaultTotalTimeout{std::chrono::seconds(60)};
    static constexpr long defaultStallBytesPerSecond = 1;
    static constexpr std::chrono::seconds defaultStallDuration{30};
    static constexpr std::size_t defaultBodyLimit = 1024 * 1024;

    // The end: the worker is stopped and joined (within a bound), pending requests are dropped and no
    // completion runs any more. Sends after it are refused.
    void shutdown();
    // Test reset: a shutdown, the default settings, and the client accepts requests again.
    void reset();

private:
    struct Worker;
    HttpClient() = default;

    struct Settings {
        std::chrono::milliseconds connectTimeout = defaultConnectTimeout;
        std::chrono::milliseconds totalTimeout = defaultTotalTimeout;
        long stallBytesPerSecond = defaultStallBytesPerSecond;
        std::chrono::seconds stallDuration = defaultStallDuration;
        std::size_t bodyLimit = defaultBodyLimit;
    };

    Settings settings_;
    std::shared_ptr<Worker> worker_;
    bool ended_ = false;
};

}  // namespace engine
