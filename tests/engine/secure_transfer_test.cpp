/*
 * Runs real libcurl transfers against a test HTTPS server and checks which ones the engine's
 * transfer setup lets through. The fixture makes the certificates and the server once per suite;
 * before each test it resets the engine and installs the test's own CA. The perform helper adds
 * only a URL and a body sink to the engine's handle, so the outcome rests on the engine's
 * settings. A parameterized suite varies target and trusted roots and expects refusal, while the
 * remaining tests cover limits, reapplied settings and the reset.
 */
#include "engine/engine_hooks.h"
#include "engine/https_test_support.h"
#include "engine/secure_transfer.h"
#include "engine/service_test_support.h"
#include "support/direct_connection.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using https_test::Certificates;
using https_test::HttpsServer;

// libcurl treats a return value other than the number of bytes it offered as a write error and
// aborts. The data has no terminating zero, hence the append with an explicit length.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The status stays 0 when no response arrives, and the body holds whatever the sink received
// before the transfer ended.
struct Transfer {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

class SecureTransferTest : public ::testing::Test {
protected:
    // The order matters: the certificates are made in the folder and the server is started from
    // them. Without certificates the server stays null, and SetUp reports it. GoogleTest also runs
    // this for the derived refusal suite, which gets a new set after the first one is torn down.
    static void SetUpTestSuite()
    {
        testsupport::connectDirectly();
        folder = new service_test::TempFolder();
        certificates = new Certificates(folder->path());
        server = certificates->ok ? new HttpsServer(*certificates) : nullptr;
    }
    // Deletes in reverse order of creation, so the server is gone before the certificates and the
    // folder it was started from.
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
        // The reset has to come before the CA is set, because it also clears the CA bundle.
        engine::runResetHooks();
        engine::setTransferCaBundle(certificates->ca());
    }
    void TearDown() override { engine::runResetHooks(); }

    // A handle made by the engine, given nothing but the URL and a body sink.
    static Transfer perform(const std::string& url, const engine::TransferLimits& limits = {})
    {
        Transfer transfer;
        CURL* handle = engine::newSecureTransfer(limits);
        EXPECT_NE(handle, nullptr);
        // ASSERT_NE would need a function returning void, so the null handle is reported above and
        // left by hand here.
        if (handle == nullptr) {
            return transfer;
        }
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect);
        // The sink points into the local result, which is valid because the handle is cleaned up
        // before the function returns.
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, static_cast<void*>(&transfer.body));
        transfer.code = curl_easy_perform(handle);
        // The status must be read before the cleanup frees the handle, and libcurl writes it
        // through a pointer to long.
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &transfer.status);
        curl_easy_cleanup(handle);
        return transfer;
    }

    static std::string plainUrl(const std::string& path)
    {
        return "http://127.0.0.1:" + std::to_string(server->plainPort()) + path;
    }

    // Static because GoogleTest builds a new fixture object for each test, while the folder, the
    // certificates and the server are shared.
    static inline service_test::TempFolder* folder = nullptr;
    static inline Certificates* certificates = nullptr;
    static inline HttpsServer* server = nullptr;
};

TEST_F(SecureTransferTest, TrustedServerAnswersAndRedirectsOnHttpsAreFollowed)
{
    const Transfer direct = perform(server->url("/ok?direct"));
    EXPECT_EQ(direct.code, CURLE_OK) << curl_easy_strerror(direct.code);
    EXPECT_EQ(direct.status, 200);
    EXPECT_EQ(direct.body, "hello direct");

    // The query of /redirect names the address to go to, so this request takes two HTTPS hops
    // before its body arrives.
    const Transfer moved = perform(server->url("/redirect?" + server->url("/ok?moved")));
    EXPECT_EQ(moved.code, CURLE_OK) << curl_easy_strerror(moved.code);
    EXPECT_EQ(moved.body, "hello moved");
}

// One refused transfer: where it goes and which roots are trusted meanwhile. The name becomes part
// of the test name.
struct Refusal {
    const char* name;
    enum class Target { OwnHostName, OtherHostName, PlainHttp, RedirectToPlainHttp, FileScheme } target;
    enum class Trust { OwnCa, OtherCa, SystemStore } trust;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal; without it, failures would show the parameter's raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class SecureTransferRefusalTest : public SecureTransferTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SecureTransferRefusalTest, TransferFailsWithoutABody)
{
    const Refusal& refusal = GetParam();
    // OwnCa needs no branch, since SetUp has already installed that CA.
    if (refusal.trust == Refusal::Trust::OtherCa) {
        engine::setTransferCaBundle(certificates->otherCa());
    } else if (refusal.trust == Refusal::Trust::SystemStore) {
        engine::setTransferCaBundle("");
    }
    std::string url;
    // The server echoes the query into the body, so the word "secret" would show up if an answer
    // got through.
    switch (refusal.target) {
        case Refusal::Target::OwnHostName: url = server->url("/ok?secret"); break;
        case Refusal::Target::OtherHostName: url = server->url("/ok?secret", "localhost"); break;
        case Refusal::Target::PlainHttp: url = plainUrl("/ok?secret"); break;
        // The first hop is an HTTPS address that would be accepted by itself, so the refusal has
        // to come from the step down to plain HTTP.
        case Refusal::Target::RedirectToPlainHttp: url = server->url("/redirect?" + plainUrl("/ok?secret")); break;
        case Refusal::Target::FileScheme: url = "file:///etc/hostname"; break;
    }
    const Transfer transfer = perform(url);
    // The refusals end in different libcurl errors, so only success is ruled out.
    EXPECT_NE(transfer.code, CURLE_OK);
    EXPECT_EQ(transfer.body.find("secret"), std::string::npos);
}

using Target = Refusal::Target;
using Trust = Refusal::Trust;
// Each row departs from the accepted pair, own host name with own CA, in one field, so a failure
// points to a single rule. GoogleTest requires the generated names to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Transfers, SecureTransferRefusalTest,
                         ::testing::Values(Refusal{"UntrustedCertificate", Target::OwnHostName, Trust::OtherCa},
                                           Refusal{"NotInTheSystemStore", Target::OwnHostName, Trust::SystemStore},
                                           Refusal{"WrongHostName", Target::OtherHostName, Trust::OwnCa},
                                           Refusal{"PlainHttp", Target::PlainHttp, Trust::OwnCa},
                                           Refusal{"RedirectToPlainHttp", Target::RedirectToPlainHttp, Trust::OwnCa},
                                           Refusal{"FileScheme", Target::FileScheme, Trust::OwnCa}),
                         [](const ::testing::TestParamInfo<Refusal>& param) { return param.param.name; });

TEST_F(SecureTransferTest, StallLimitAndTotalTimeoutEndAnUnansweredRequest)
{
    // Each half sets a single limit and leaves the others at their defaults. libcurl reports both
    // a stall and an expired total time with the same code.
    engine::TransferLimits stall;
    stall.stallDuration = std::chrono::seconds(1);
    EXPECT_EQ(perform(server->url("/stall"), stall).code, CURLE_OPERATION_TIMEDOUT);

    engine::TransferLimits total;
    total.totalTimeout = std::chrono::milliseconds(300);
    EXPECT_EQ(perform(server->url("/stall"), total).code, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(SecureTransferTest, ApplyingAgainReplacesTheLimits)
{
    // The handle starts with a one-millisecond limit among its values; the later call has to
    // replace them all with the defaults.
    CURL* handle = engine::newSecureTransfer({std::chrono::milliseconds(0), std::chrono::milliseconds(1), 1,
                                              std::chrono::seconds(30)});
    ASSERT_NE(handle, nullptr);
    std::string body;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, static_cast<void*>(&body));
    curl_easy_setopt(handle, CURLOPT_URL, server->url("/bytes?100").c_str());
    // Applied after the sink and the URL were set: the 100 bytes arriving in body show that those
    // options survive a second call.
    ASSERT_TRUE(engine::applySecureTransfer(handle, {}));
    EXPECT_EQ(curl_easy_perform(handle), CURLE_OK);
    EXPECT_EQ(body.size(), 100u);
    curl_easy_cleanup(handle);
}

TEST_F(SecureTransferTest, NoHandleIsRefusedAndTheTrustedRootsGoBackToTheSystemStoreAtTheReset)
{
    EXPECT_FALSE(engine::applySecureTransfer(nullptr, {}));
    // SetUp installed this CA, so the getter must return it until the reset hooks drop it.
    EXPECT_EQ(engine::transferCaBundle(), certificates->ca());
    engine::runResetHooks();
    EXPECT_EQ(engine::transferCaBundle(), "");
}

}  // namespace
