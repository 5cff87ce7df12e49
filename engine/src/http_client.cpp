/*
 * Runs HTTP GET requests one after another on a worker thread and hands each response back through
 * MainThreadQueue. send() starts the worker on first use and queues a job, run() takes the jobs in
 * order, perform() does the transfer with libcurl, and a posted closure calls the completion. A
 * mutex and two condition variables join the calling thread to the worker. shutdown() ends the
 * worker and makes send() drop requests until reset() has restored the default settings.
 */
#include "engine/http_client.h"

#include "engine/engine_hooks.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/secure_transfer.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

namespace {

// How long the end waits for a transfer to notice that it is being stopped.
constexpr std::chrono::seconds joinBound{5};

// Carries the size limit to collectBody() and tells perform() whether that limit ended the
// transfer.
struct BodySink {
    std::vector<char>* body;
    std::size_t limit;
    bool overflowed = false;
};

// libcurl delivers the body in pieces and fails the transfer when fewer bytes are taken than were
// offered. A piece that would pass the limit is refused whole: with a limit of 100 and 90 bytes
// held, 10 more still fit, while 11 set overflowed and end the transfer.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->limit) {
        sink->overflowed = true;
        return 0;
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

// libcurl calls this during a transfer, even while no data arrives, and aborts when the result is
// not zero. That is how stop() reaches a worker blocked in perform(). It needs CURLOPT_NOPROGRESS
// set to 0.
int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

HttpResponse failed(std::string why)
{
    HttpResponse response;
    response.errorText = std::move(why);
    return response;
}

}  // namespace

// The thread and each posted completion hold a shared_ptr to the worker, so it stays alive after
// the client has dropped its own reference, even when stop() had to detach the thread.
struct HttpClient::Worker : std::enable_shared_from_this<Worker> {
    // The settings are copied when the request is sent: a setter called later affects only later
    // requests, and the worker thread never reads the client's settings_.
    struct Job {
        HttpRequest request;
        Settings settings;
    };

    explicit Worker(HttpClient* owner) : client(owner) {}

    // The worker must already belong to a shared_ptr, or shared_from_this() throws; the
    // constructor therefore cannot start the thread. A thread that cannot be created throws
    // std::system_error, which send() catches.
    void start() { thread = std::thread([self = shared_from_this()] { self->run(); }); }

    void enqueue(Job job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    // Drops the queued jobs without calling their completions, aborts the running transfer and
    // waits up to joinBound for run() to end. The thread must have been started, since join() and
    // detach() throw without one.
    void stop()
    {
        // Declared outside the locked block so that the jobs, and whatever their completions
        // captured, are destroyed after the mutex is released.
        std::deque<Job> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            abort = true;
            dropped.swap(jobs);
        }
        wake.notify_all();
        std::unique_lock<std::mutex> lock(mutex);
        if (finished.wait_for(lock, joinBound, [this] { return exited; })) {
            lock.unlock();
            thread.join();
        } else {
            lock.unlock();
            log("HTTP worker did not stop within %lld s; left to finish on its own",
                static_cast<long long>(joinBound.count()));
            // The detached thread still finds its queue, mutex and abort flag, because its own
            // shared_ptr keeps them alive.
            thread.detach();
        }
    }

    // Holds the lock except during perform(), so enqueue() can add jobs while a transfer runs.
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) {
                break;
            }
            Job job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            auto response = std::make_shared<HttpResponse>(perform(job));
            lock.lock();
            // Posting under the lock: once stop() has set the flag nothing more reaches the main loop.
            if (stopping) {
                break;
            }
            MainThreadQueue::post([self = shared_from_this(), completion = std::move(job.request.completion),
                                   response] {
                // stop() may come between posting and running, so the flag is tested again before
                // the completion is called.
                if (!self->stopping && completion) {
                    completion(self->client, response.get());
                }
            });
        }
        // Both breaks arrive here with the lock held, as the wait on exited in stop() requires.
        exited = true;
        finished.notify_all();
    }

    // Blocks until the transfer ends, fails or is aborted. Except after an overflow, a failed
    // response keeps the body received so far, such as the page sent with a 404.
    HttpResponse perform(const Job& job)
    {
        const Settings& settings = job.settings;
        CURL* curl = newSecureTransfer({settings.connectTimeout, settings.totalTimeout, settings.stallBytesPerSecond,
                                        settings.stallDuration});
        if (curl == nullptr) {
            return failed("cannot create a transfer");
        }
        HttpResponse response;
        BodySink sink{&response.body, settings.bodyLimit};
        // libcurl writes here while the handle is in use, so the buffer has to outlive
        // curl_easy_cleanup().
        char errorBuffer[CURL_ERROR_SIZE] = {};

        bool configured = curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK;
        // After one failure the remaining options are skipped, so a single check covers them all.
        // The value passes through a variadic call unconverted and must have the type the option
        // expects: 1L, not 1.
        auto set = [&](CURLoption option, auto value) {
            configured = configured && curl_easy_setopt(curl, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, job.request.url.c_str());
        set(CURLOPT_HTTPGET, 1L);
        set(CURLOPT_WRITEFUNCTION, &collectBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&sink));
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_XFERINFOFUNCTION, &checkAbort);
        set(CURLOPT_XFERINFODATA, static_cast<void*>(&abort));
        if (!configured) {
            curl_easy_cleanup(curl);
            return failed("cannot configure the transfer");
        }

        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
        curl_easy_cleanup(curl);

        // Tested first, because a refused piece also makes code an error, whose text would not
        // mention the limit.
        if (sink.overflowed) {
            response.body.clear();
            response.errorText = "response body larger than " + std::to_string(job.settings.bodyLimit) + " bytes";
        } else if (code != CURLE_OK) {
            response.errorText = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        } else if (response.statusCode < 200 || response.statusCode > 299) {
            response.errorText = "HTTP " + std::to_string(response.statusCode);
        } else {
            response.succeeded = true;
        }
        return response;
    }

    HttpClient* client;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<Job> jobs;
    bool stopping = false;
    bool exited = false;
    // Atomic because checkAbort() reads it during a transfer, when the worker does not hold the
    // mutex.
    std::atomic<bool> abort{false};
    std::thread thread;
};

HttpClient* HttpClient::getInstance()
{
    // The initialiser runs once, so each hook is registered once, and only if the client is ever
    // asked for.
    static HttpClient* instance = [] {
        auto* created = new HttpClient();
        registerEndHook([created] { created->shutdown(); });
        registerResetHook([created] { created->reset(); });
        return created;
    }();
    return instance;
}

void HttpClient::send(HttpRequest request)
{
    // A request dropped here gets no completion call, unlike one whose worker cannot start.
    if (ended_) {
        log("HTTP request after the end dropped: %s", request.url.c_str());
        return;
    }
    if (!worker_) {
        auto worker = std::make_shared<Worker>(this);
        try {
            worker->start();
        } catch (const std::system_error& error) {
            log("HTTP client: cannot start its worker: %s", error.what());
            auto response = std::make_shared<HttpResponse>(failed("cannot start the HTTP worker"));
            MainThreadQueue::post([this, completion = std::move(request.completion), response] {
                if (!ended_ && completion) {
                    completion(this, response.get());
                }
            });
            return;
        }
        // Stored only once its thread runs: after a failed start the next send() tries again, and
        // shutdown() never meets a worker without a thread.
        worker_ = std::move(worker);
    }
    worker_->enqueue(Worker::Job{std::move(request), settings_});
}

// Handed on instead of being kept in settings_, so it is not copied into the jobs as the other
// settings are.
void HttpClient::setCaBundlePath(const std::string& path)
{
    setTransferCaBundle(path);
}

void HttpClient::setConnectTimeout(std::chrono::milliseconds timeout)
{
    settings_.connectTimeout = timeout;
}

void HttpClient::setTotalTimeout(std::chrono::milliseconds timeout)
{
    settings_.totalTimeout = timeout;
}

void HttpClient::setStallLimit(long bytesPerSecond, std::chrono::seconds duration)
{
    settings_.stallBytesPerSecond = bytesPerSecond;
    settings_.stallDuration = duration;
}

void HttpClient::setBodyLimit(std::size_t bytes)
{
    settings_.bodyLimit = bytes;
}

// Can block for up to joinBound. A second call finds no worker and only sets the flag again.
void HttpClient::shutdown()
{
    ended_ = true;
    if (worker_) {
        worker_->stop();
        worker_.reset();
    }
}

void HttpClient::reset()
{
    shutdown();
    settings_ = Settings{};
    setTransferCaBundle("");
    ended_ = false;
}

}  // namespace engine
