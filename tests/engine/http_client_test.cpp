/*
 * Runs the HTTP client against a local HTTPS server with its own certificates, covering success,
 * refusals, limits, timeouts and shutdown. A request is handed to a worker, and its completion is
 * posted to the main-thread queue, so nothing reaches a test until that queue is run. The helpers
 * record each completion in a shared outcome and run the queue until it arrives. The client is one
 * shared instance, so its hooks are reset around each test and the certificate authority is set
 * again. The end hooks are the point after which no completion may run.
 */
#include "engine/engine_hooks.h"
#include "engine/http_client.h"
#include "engine/https_test_support.h"
#include "engine/main_thread_queue.h"
#include "engine/service_test_support.h"
#include "support/direct_connection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HttpClient;
using engine::HttpResponse;
using https_test::Certificates;
using https_test::HttpsServer;

// A listening socket whose accept queue is full, so that further connection attempts are never answered.
class UnansweredListener {
public:
    // Binds to loopback with port 0, lets the system pick a free port and reads it back. If a step
    // fails, the constructor returns early and full() stays false, which the test has to check
    // before it uses the address.
    UnansweredListener()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        // Connect until one attempt stays unanswered: from then on the queue is full.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            // Kept open until destruction, so that the connections go on occupying the queue.
            fillers_.push_back(client);
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
            pollfd waitFor{client, POLLOUT, 0};
            // A non-blocking connect becomes writable once it is answered, whether it succeeded or
            // failed. Zero from poll means that 300 ms passed without an answer, which is the
            // state the timeout test needs.
            if (::poll(&waitFor, 1, 300) == 0) {
                full_ = true;
                return;
            }
        }
    }
    ~UnansweredListener()
    {
        for (const int client : fillers_) {
            ::close(client);
        }
        ::close(listener_);
    }
    bool full() const { return full_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = -1;
    int port_ = 0;
    bool full_ = false;
    std::vector<int> fillers_;
};

// What one request produced. The response and the thread flag mean something only once calls is
// above zero.
struct Outcome {
    int calls = 0;
    HttpResponse response;
    bool onMainThread = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Runs once for each test suite, so the parameterized suite gets a server and certificates of
    // its own. The order matters: the certificates are written into the folder, and the server
    // needs the certificates. If they could not be made, the server stays null and SetUp reports
    // it.
    static void SetUpTestSuite()
    {
        testsupport::connectDirectly();
        folder = new service_test::TempFolder();
        certificates = new Certificates(folder->path());
        server = certificates->ok ? new HttpsServer(*certificates) : nullptr;
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete certificates;
        delete folder;
    }

    void SetUp() override
    {
        ASSERT_TRUE(certificates->ok) << "openssl could not make the test certificates";
        ASSERT_NE(server, nullptr);
        ASSERT_GT(server->port(), 0) << "the python HTTPS server did not start";
        ASSERT_GT(server->plainPort(), 0);
        engine::runResetHooks();
        // Drops completions still queued by an earlier test, which would otherwise run during this
        // one.
        engine::MainThreadQueue::clear();
        client = HttpClient::getInstance();
        client->setCaBundlePath(certificates->ca());
    }
    void TearDown() override { engine::runResetHooks(); }

    // Returns at once, with calls still at zero. The completion shares ownership of the outcome,
    // so it can write there even after the test has let go of it. The response is copied because
    // tests read it after the completion has returned.
    std::shared_ptr<Outcome> send(const std::string& url)
    {
        auto outcome = std::make_shared<Outcome>();
        const auto mainThread = std::this_thread::get_id();
        client->send({url, [outcome, mainThread](HttpClient* from, HttpResponse* response) {
                          ++outcome->calls;
                          outcome->onMainThread = std::this_thread::get_id() == mainThread;
                          EXPECT_EQ(from, HttpClient::getInstance());
                          if (response != nullptr) {
                              outcome->response = *response;
                          }
                      }});
        return outcome;
    }

    // Sends and then runs the queue on this thread until the completion has come. If the wait
    // gives up, the failure is recorded and the outcome comes back with zero calls.
    std::shared_ptr<Outcome> fetch(const std::string& url)
    {
        auto outcome = send(url);
        EXPECT_TRUE(service_test::runPostedUntil([&] { return outcome->calls > 0; })) << url;
        return outcome;
    }

    static std::string bodyText(const Outcome& outcome)
    {
        return std::string(outcome.response.body.begin(), outcome.response.body.end());
    }

    static inline service_test::TempFolder* folder = nullptr;
    static inline Certificates* certificates = nullptr;
    static inline HttpsServer* server = nullptr;
    HttpClient* client = nullptr;
};

TEST_F(HttpClientTest, BodyOf200ArrivesThroughTheHandOverQueue)
{
    auto outcome = send(server->url("/ok?first"));
    // Even a very fast answer must not call back from inside send or from the worker; it waits for
    // the queue to be run.
    EXPECT_EQ(outcome->calls, 0);
    ASSERT_TRUE(service_test::runPostedUntil([&] { return outcome->calls > 0; }));
    EXPECT_TRUE(outcome->onMainThread);
    EXPECT_TRUE(outcome->response.succeeded);
    EXPECT_EQ(outcome->response.statusCode, 200);
    EXPECT_EQ(outcome->response.errorText, "");
    EXPECT_EQ(bodyText(*outcome), "hello first");
}

// One request that must fail, with the trust setting to use and the result to expect.
struct FailureCase {
    const char* name;
    // A leading slash marks a path on the test server, reached under the given host name. Anything
    // else is used as a complete address, and the host is ignored.
    std::string pathOrUrl;
    const char* host;
    enum class Trust { OwnCa, OtherCa, SystemStore } trust;
    // Zero when the request failed before an HTTP status arrived.
    long status;
    // Null accepts any text that is not empty, for failures whose wording is not fixed here.
    const char* errorText;
};

// GoogleTest finds this function by its name and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class HttpClientFailureTest : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpClientFailureTest, FailsWithAReason)
{
    const FailureCase& failure = GetParam();
    if (failure.trust == FailureCase::Trust::OtherCa) {
        client->setCaBundlePath(certificates->otherCa());
    } else if (failure.trust == FailureCase::Trust::SystemStore) {
        client->setCaBundlePath("");
    }
    std::string url = failure.pathOrUrl;
    const std::string portMark = "PLAIN_PORT";
    // The parameter values are built before the suite starts its server, so the plain port is
    // unknown at that time and a mark stands in for it. The search covers the whole text, because
    // in the redirect case the mark sits inside the query of a path.
    if (const auto at = url.find(portMark); at != std::string::npos) {
        url.replace(at, portMark.size(), std::to_string(server->plainPort()));
    }
    if (url.front() == '/') {
        url = server->url(url, failure.host);
    }
    auto outcome = fetch(url);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->response.succeeded);
    EXPECT_EQ(outcome->response.statusCode, failure.status);
    EXPECT_NE(outcome->response.errorText, "");
    if (failure.errorText != nullptr) {
        EXPECT_EQ(outcome->response.errorText, failure.errorText);
    }
}

using Trust = FailureCase::Trust;
// The certificate cases request a page that succeeds elsewhere, so trust or the host name is what
// makes them fail. The redirect case keeps status 302, since the first answer arrived over HTTPS
// and only the step to plain HTTP was refused. The last argument turns each case name into part of
// the test name, so names must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Requests, HttpClientFailureTest,
    ::testing::Values(
        FailureCase{"NotFound", "/missing", "127.0.0.1", Trust::OwnCa, 404, "HTTP 404"},
        FailureCase{"UntrustedCertificate", "/ok", "127.0.0.1", Trust::OtherCa, 0, nullptr},
        FailureCase{"NotInTheSystemStore", "/ok", "127.0.0.1", Trust::SystemStore, 0, nullptr},
        FailureCase{"WrongHostName", "/ok", "localhost", Trust::OwnCa, 0, nullptr},
        FailureCase{"PlainHttp", "http://127.0.0.1:PLAIN_PORT/ok", "", Trust::OwnCa, 0, nullptr},
        FailureCase{"RedirectToPlainHttp", "/redirect?http://127.0.0.1:PLAIN_PORT/ok", "127.0.0.1", Trust::OwnCa, 302, nullptr},
        FailureCase{"OtherScheme", "file:///etc/hostname", "", Trust::OwnCa, 0, nullptr}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

TEST_F(HttpClientTest, FollowsRedirectsThatStayOnHttps)
{
    // The query carries the full address to move to, so the final body is "hello moved".
    auto outcome = fetch(server->url("/redirect?" + server->url("/ok?moved")));
    EXPECT_TRUE(outcome->response.succeeded) << outcome->response.errorText;
    EXPECT_EQ(bodyText(*outcome), "hello moved");
}

TEST_F(HttpClientTest, RequestsCompleteInOrderExactlyOnceEach)
{
    std::vector<std::string> order;
    int calls = 0;
    for (const std::string path : {"/ok?1", "/missing", "/ok?3", "/bytes?4", "/ok?5"}) {
        // The path is captured by value because the loop variable is gone when the completion
        // runs.
        client->send({server->url(path), [&order, &calls, path](HttpClient*, HttpResponse* response) {
                          ++calls;
                          order.push_back(path + (response->succeeded ? " ok" : " failed"));
                      }});
    }
    ASSERT_TRUE(service_test::runPostedUntil([&] { return calls >= 5; }));
    // Runs the queue a few more times after the fifth answer, so that a completion delivered twice
    // would show up in the count.
    for (int frame = 0; frame < 10; ++frame) {
        engine::MainThreadQueue::runPosted();
    }
    EXPECT_EQ(calls, 5);
    // The 404 in second place neither stops the requests behind it nor changes their order.
    EXPECT_EQ(order, (std::vector<std::string>{"/ok?1 ok", "/missing failed", "/ok?3 ok", "/bytes?4 ok", "/ok?5 ok"}));
}

TEST_F(HttpClientTest, BodyBeyondTheLimitIsAFailure)
{
    struct Case {
        std::size_t limit;
        std::size_t size;
        bool succeeded;
    };
    // Each pair sits on both sides of a limit, which is inclusive: 1048576 bytes pass under the
    // default and 1048577 do not, just as 1000 pass and 1001 fail under a limit of 1000.
    const std::vector<Case> cases{{HttpClient::defaultBodyLimit, 1024 * 1024, true},
                                  {HttpClient::defaultBodyLimit, 1024 * 1024 + 1, false},
                                  {1000, 1000, true},
                                  {1000, 1001, false}};
    for (const Case& limitCase : cases) {
        client->setBodyLimit(limitCase.limit);
        auto outcome = fetch(server->url("/bytes?" + std::to_string(limitCase.size)));
        EXPECT_EQ(outcome->response.succeeded, limitCase.succeeded) << limitCase.size;
        // A refused body is dropped entirely, so no partial data reaches the caller.
        EXPECT_EQ(outcome->response.body.size(), limitCase.succeeded ? limitCase.size : 0u) << limitCase.size;
    }
}

TEST_F(HttpClientTest, BodyCutShortIsAFailureEvenWithA200)
{
    auto outcome = fetch(server->url("/short"));
    EXPECT_EQ(outcome->calls, 1);
    // The status arrives before the body, so it stays 200 although the transfer broke off. Callers
    // must look at succeeded, not at the status alone.
    EXPECT_EQ(outcome->response.statusCode, 200);
    EXPECT_FALSE(outcome->response.succeeded);
    EXPECT_NE(outcome->response.errorText, "");
}

TEST_F(HttpClientTest, ConnectTimeoutEndsTheRequest)
{
    UnansweredListener listener;
    // Without a full queue the connection would be accepted and the connect timeout would not be
    // what ends the request.
    ASSERT_TRUE(listener.full());
    client->setConnectTimeout(std::chrono::milliseconds(300));
    auto outcome = fetch(listener.url());
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->response.succeeded);
    EXPECT_EQ(outcome->response.statusCode, 0);
    // Leaving out the first letter lets the text match with either a capital or a small c.
    EXPECT_NE(outcome->response.errorText.find("onnect"), std::string::npos) << outcome->response.errorText;
}

TEST_F(HttpClientTest, StalledTransferFails)
{
    client->setStallLimit(1, std::chrono::seconds(1));
    auto outcome = fetch(server->url("/stall"));
    EXPECT_FALSE(outcome->response.succeeded);
    EXPECT_NE(outcome->response.errorText, "");
}

TEST_F(HttpClientTest, TotalTimeoutEndsARequestThatIsNotStalledLongEnoughForTheStallLimit)
{
    // The stall limit keeps its default here, and the words "timed out" in the error tie the
    // failure to the total timeout.
    client->setTotalTimeout(std::chrono::milliseconds(400));
    auto outcome = fetch(server->url("/stall"));
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->response.succeeded);
    EXPECT_NE(outcome->response.errorText.find("timed out"), std::string::npos) << outcome->response.errorText;
}

TEST_F(HttpClientTest, EndStopsTheWorkerDropsPendingRequestsAndRunsNoCompletion)
{
    auto finishedBeforeEnd = fetch(server->url("/ok?early"));
    ASSERT_TRUE(finishedBeforeEnd->response.succeeded);

    // The stalled request holds the worker, and requests are handled in order, so the next two are
    // still waiting behind it when the end comes.
    auto inFlight = send(server->url("/stall"));
    auto pending = send(server->url("/ok?pending"));
    auto answered = send(server->url("/ok?answered"));
    // Capturing starts before the end hooks, so that it sees both a complaint about a worker that
    // did not stop and the line for the late request.
    service_test::LogCapture log;
    engine::runEndHooks();
    auto afterEnd = send(server->url("/ok?late"));
    // Gives a completion that was wrongly posted the chance to run before the counts are checked.
    for (int frame = 0; frame < 10; ++frame) {
        engine::MainThreadQueue::runPosted();
    }
    EXPECT_EQ(inFlight->calls + pending->calls + answered->calls + afterEnd->calls, 0);
    EXPECT_EQ(log.countContaining("did not stop"), 0);
    EXPECT_EQ(log.countContaining("after the end"), 1);
    // A completion delivered before the end is not repeated by it.
    EXPECT_EQ(finishedBeforeEnd->calls, 1);
}

}  // namespace

namespace {

// No server is needed: a closed loopback port refuses at once.
TEST(HttpClientPendingTest, ARequestIsPendingUntilItsCompletionHasRunOrItWasDropped)
{
    engine::runResetHooks();
    HttpClient* client = HttpClient::getInstance();
    EXPECT_EQ(client->pendingRequestCount(), 0u);
    std::vector<std::size_t> pendingAtCompletion;
    for (int request = 0; request < 2; ++request) {
        client->send({"https://127.0.0.1:1/", [&pendingAtCompletion](HttpClient* answered, HttpResponse*) {
                          pendingAtCompletion.push_back(answered->pendingRequestCount());
                      }});
    }
    // Both still count, even if the worker has already been refused, because their completions
    // wait for the queue to be run.
    EXPECT_EQ(client->pendingRequestCount(), 2u);
    ASSERT_TRUE(service_test::runPostedUntil([&] { return pendingAtCompletion.size() == 2; }));
    engine::MainThreadQueue::runPosted();
    EXPECT_EQ(client->pendingRequestCount(), 0u);
    // The first completion sees at least itself. The exact number is left open because the second
    // request may or may not be counted at that moment.
    EXPECT_GE(pendingAtCompletion[0], 1u) << "a request counts while its completion runs";

    for (int request = 0; request < 3; ++request) {
        client->send({"https://127.0.0.1:1/", [](HttpClient*, HttpResponse*) { ADD_FAILURE() << "after the end"; }});
    }
    // These completions report a failure if they run at all, so the queue is run once more after
    // the end to prove that they were dropped.
    engine::runEndHooks();
    engine::MainThreadQueue::runPosted();
    EXPECT_EQ(client->pendingRequestCount(), 0u) << "dropped at the end";
    // This test has no fixture to clean up after it, so it resets the ended client itself for the
    // tests that follow.
    engine::runResetHooks();
}

}  // namespace
