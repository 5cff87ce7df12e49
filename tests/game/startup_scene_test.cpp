// The start-up scene against the local HTTPS server: whatever the configuration server answers, or if none
// answers, the scene goes on to the lobby preloader once, without a transition, and lets go of its request;
// a compensation is credited, shown and not granted again on the next start.
#include "CCLost.h"
#include "LoadingCFG.h"
#include "LoadingGrevo.h"
#include "ServerUrls.h"
#include "game/support/config_server.h"
#include "game/support/front_stage.h"

#include "engine/director.h"
#include "engine/http_client.h"
#include "engine/message_box.h"
#include "engine/ref.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;

// Fixture for a whole start: startOn() prepares the process and its store, enterStartUp() runs the
// scene and keeps its request, awaitAnswer() lets the answer in, and
// expectLeftForTheLobbyPreloader() checks the outcome. The server's address travels through an
// environment variable, which has to be set before the scene is entered.
class StartUpScene : public testsupport::FrontStage {
protected:
    void SetUp() override
    {
        FrontStage::SetUp();
        ASSERT_TRUE(server().running()) << "the pack server did not start";
        server().reset();
        server().trust();
        ::setenv(serverurls::kConfigUrlVariable, server().baseUrl().c_str(), 1);
    }
    // The environment belongs to the whole test program, so the variable is removed again; tests
    // that follow would otherwise still be pointed at this server.
    void TearDown() override
    {
        ::unsetenv(serverurls::kConfigUrlVariable);
        FrontStage::TearDown();
    }

    static testsupport::ConfigServer& server() { return testsupport::ConfigServer::shared(); }

    // A new process on a store holding these strings, trusting the server.
    DataCenter* startOn(const std::map<std::string, std::string>& saved)
    {
        // The stage comes first because it begins a new process; the frame time and the trust in
        // the server are set for that process afterwards.
        DataCenter* data = startStage(saved);
        headless::setFrameDt(kDt);
        server().trust();
        return data;
    }

    // Runs the start-up scene and holds its request, so the test can see when the scene lets go of it.
    CCLost* enterStartUp()
    {
        enter(LoadingCFG::scene());
        LoadingCFG* scene = running<LoadingCFG>();
        EXPECT_NE(scene, nullptr);
        // Returns null if another scene is running or the scene holds no request, so callers
        // assert on the result before they go on.
        if (scene == nullptr || scene->getLost() == nullptr) {
            return nullptr;
        }
        // Takes a second reference. The request then survives the scene, and its reference count
        // shows whether the scene has released its own.
        request.reset(scene->getLost());
        return request.get();
    }
    // Frames run only as the answer arrives; then the frame after it.
    static bool awaitAnswer()
    {
        const bool answered =
            awaitWorker([] { return engine::HttpClient::getInstance()->pendingRequestCount() > 0; });
        headless::step();
        return answered;
    }
    // The scene left for the lobby preloader without a transition and let go of its request.
    void expectLeftForTheLobbyPreloader()
    {
        LoadingGrevo* preloader = running<LoadingGrevo>();
        EXPECT_NE(preloader, nullptr);
        EXPECT_FALSE(headless::isTransitionRunning());
        // Depth 1 means the start-up scene was replaced and not left underneath the preloader.
        EXPECT_EQ(headless::sceneStackDepth(), 1u);
        // Needs a preceding enterStartUp() that filled the member; the count is read through it
        // next.
        ASSERT_TRUE(request);
        // The one remaining reference is the fixture's own.
        EXPECT_EQ(request->getReferenceCount(), 1u) << "the scene let go of its request";
        // A second departure would create another preloader, so after a quarter of a second the
        // running scene must still be the same object.
        stepSeconds(0.25);
        EXPECT_EQ(running<LoadingGrevo>(), preloader) << "left once";
    }

    engine::Retained<CCLost> request;
};

// Version 3 with a record for player-7. On a store with 5000 chips, 4 gems and 100 experience it
// leads to 7500, 16 and 400.
const char* const kGrant = R"({"ld": 1, "httpsrv": "https://127.0.0.1:9/", "srv": 2, "amazon": 3, "jr": 0,
                               "amz_video": 4, "ver": 3, "player-7": {"cp": "2500", "bt": "12", "xp": "300"}})";

TEST_F(StartUpScene, ItShowsTheLoadingPictureAndAsksForThePackagesConfigurationForThePlayer)
{
    // The stored uuid is what the scene passes on as the player identifier, as the getUid() check
    // below confirms.
    startOn({{"uuid", "player-7"}});
    server().serve("{}");
    CCLost* lost = enterStartUp();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getQueryUrl(), server().baseUrl() + "com.vornhalt.grevoslots2");
    EXPECT_EQ(lost->getUid(), "player-7");
    EXPECT_TRUE(log.contains(">>querying, uid:player-7, query:" + server().baseUrl() + "com.vornhalt.grevoslots2"));
    headless::step();
    EXPECT_TRUE(drawnAt("qv/gfx/img_loading_bg.png", {474.5f, 380.5f}));
    ASSERT_TRUE(awaitAnswer());
    expectLeftForTheLobbyPreloader();
    EXPECT_EQ(server().requests(), std::vector<std::string>{"GET /com.vornhalt.grevoslots2 200"});
}

// No answer may strand the player on the loading picture. Errors, broken documents, silence and a
// refused connection all have to take the same way out as a readable document, and only a grant
// changes the balance or shows a box.
TEST_F(StartUpScene, EveryAnswerAndNoAnswerEndInTheLobbyPreloaderOnce)
{
    struct Case {
        const char* what;
        const char* document;
        const char* rule;
        bool serverThere;
    };
    const Case cases[] = {
        {"a readable document", R"({"ld": 1, "ver": 2})", nullptr, true},
        {"a document with a grant", kGrant, nullptr, true},
        {"not found", nullptr, nullptr, true},
        {"a server error", kGrant, "status 500", true},
        {"a page that is not JSON", "<html></html>", nullptr, true},
        {"an array", "[1, 2]", nullptr, true},
        {"a document cut short", R"({"ld": 1, "ver": 2, "player-7": {"cp)", nullptr, true},
        {"keys of wrong types", R"({"ld": "1", "jr": [], "ver": "2", "player-7": 5})", nullptr, true},
        {"a transfer cut short", kGrant, "cut 30", true},
        {"a server that never answers", kGrant, "stall 0", true},
        {"no server at all", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own store, so neither a noted version nor credited chips carry
        // over to the next one.
        startOn({{"uuid", "player-7"}, {"chips", "5000"}});
        server().reset();
        server().withdraw();
        if (c.document != nullptr) {
            server().serve(c.document);
        }
        if (c.rule != nullptr) {
            ASSERT_TRUE(server().rule(c.rule));
        }
        // Without the variable the configuration address falls back to port 1 on the local
        // machine, where the connection is refused, so the server must see no request in this
        // case.
        if (!c.serverThere) {
            ::unsetenv(serverurls::kConfigUrlVariable);
        }
        // The count before the case is kept and only the difference is compared, so boxes from an
        // earlier case do not matter.
        const std::size_t boxes = engine::shownMessageBoxes().size();
        ASSERT_NE(enterStartUp(), nullptr);
        ASSERT_TRUE(awaitAnswer());
        expectLeftForTheLobbyPreloader();
        // The same document also stands behind the status 500, the cut and the stalled cases.
        // There it must not pay out, so the balance stays at 5000 instead of rising to 7500.
        const bool grants = std::string(c.what) == "a document with a grant";
        EXPECT_EQ(engine::shownMessageBoxes().size(), boxes + (grants ? 1 : 0));
        EXPECT_EQ(DataCenter::sharedCenter()->getChips(), grants ? 7500 : 5000);
        EXPECT_EQ(server().requests().size(), c.serverThere ? 1u : 0u);
        ::setenv(serverurls::kConfigUrlVariable, server().baseUrl().c_str(), 1);
    }
}

// The three balances are credited one after another, each with its own save, and the saves show
// the order: the first still carries 5000 chips, the second 7500 chips with 100 experience, the
// third 400 experience.
TEST_F(StartUpScene, ACompensationIsCreditedGemsChipsExperienceShownAndNotGrantedOnTheNextStart)
{
    DataCenter* data = startOn({{"uuid", "player-7"}, {"chips", "5000"}, {"gems", "4"}, {"exp", "100"}});
    server().serve(kGrant);
    ASSERT_NE(enterStartUp(), nullptr);
    ASSERT_TRUE(awaitAnswer());
    EXPECT_EQ(data->getChips(), 7500);
    EXPECT_EQ(data->getGems(), 16);
    EXPECT_EQ(data->getXp(), 400);
    const auto saves = host.named("wsp_save_ud");
    ASSERT_EQ(saves.size(), 3u) << "one save per balance";
    EXPECT_EQ(saves[0].params["ud-chips"].asString(), "5000") << "the gems first";
    EXPECT_EQ(saves[1].params["ud-chips"].asString(), "7500");
    EXPECT_EQ(saves[1].params["ud-exp"].asString(), "100");
    EXPECT_EQ(saves[2].params["ud-exp"].asString(), "400");
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(engine::shownMessageBoxes().empty());
    EXPECT_EQ(engine::shownMessageBoxes().back().text, "Coins:2500\nBoosters:12\nExp:300\n");
    EXPECT_EQ(engine::shownMessageBoxes().back().title, "Missing Coins added!");
    expectLeftForTheLobbyPreloader();

    // The next start on the same store: the same configuration grants nothing.
    data = restartStage();
    // Repeats what startOn() does after starting. startOn() itself cannot be used here, as it
    // would set up a store from given strings and lose the version that blocks the second grant.
    headless::setFrameDt(kDt);
    server().trust();
    // Confirms that the credited amount came back from the store; the comparisons after the second
    // answer build on it.
    ASSERT_EQ(data->getChips(), 7500);
    const std::size_t boxes = engine::shownMessageBoxes().size();
    ASSERT_NE(enterStartUp(), nullptr);
    ASSERT_TRUE(awaitAnswer());
    expectLeftForTheLobbyPreloader();
    EXPECT_EQ(data->getChips(), 7500);
    EXPECT_EQ(data->getGems(), 16);
    EXPECT_EQ(data->getXp(), 400);
    EXPECT_EQ(engine::shownMessageBoxes().size(), boxes);
    // With nothing credited there is no balance to save either.
    EXPECT_TRUE(host.named("wsp_save_ud").empty());
    EXPECT_TRUE(log.contains("no need to parser cfg, as parsered before"));
}

// Amounts are added with their sign, so 5000 and -300 give 4700. The missing gems and experience
// count as 0 and still get their lines in the box.
TEST_F(StartUpScene, ANegativeCompensationLowersTheBalanceAndTheBoxShowsAllThreeLines)
{
    DataCenter* data = startOn({{"uuid", "player-7"}, {"chips", "5000"}, {"gems", "4"}});
    server().serve(R"({"ver": 1, "player-7": {"cp": "-300"}})");
    ASSERT_NE(enterStartUp(), nullptr);
    ASSERT_TRUE(awaitAnswer());
    EXPECT_EQ(data->getChips(), 4700);
    EXPECT_EQ(data->getGems(), 4);
    EXPECT_EQ(engine::shownMessageBoxes().back().text, "Coins:-300\nBoosters:0\nExp:0\n");
    expectLeftForTheLobbyPreloader();
}

TEST_F(StartUpScene, TheBackKeyWhileTheRequestIsOutEndsTheGameAndTheRequestGoesWithTheScene)
{
    DataCenter* data = startOn({{"uuid", "player-7"}, {"chips", "5000"}});
    // The served document holds a grant, so an answer that still got through would show as 7500
    // chips or a message box.
    server().serve(kGrant);
    ASSERT_TRUE(server().rule("stall 0"));
    ASSERT_NE(enterStartUp(), nullptr);
    headless::step(5);
    // Confirms that the request is still out when the key is pressed; otherwise the scene could
    // have left already and the key would reach the preloader.
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingRequestCount(), 1u);
    headless::keyReleased(engine::KeyCode::BACK);
    EXPECT_TRUE(log.contains(">>onKeyReleased:1"));
    EXPECT_TRUE(host.named("aws_shutdown").empty()) << "the start-up scene ends at once";
    // The key only asks for the end; the director carries it out in the next frame, and the
    // running scene goes with it.
    headless::step();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(headless::runningScene(), nullptr);
    // What remains is the fixture's own reference. The pending HTTP request must be gone although
    // this object is still alive, so dropping it cannot depend on the object's destruction.
    EXPECT_EQ(request->getReferenceCount(), 1u) << "the scene let go of its request";
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingRequestCount(), 0u) << "the request was dropped";
    EXPECT_EQ(data->getChips(), 5000);
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
}

}  // namespace
