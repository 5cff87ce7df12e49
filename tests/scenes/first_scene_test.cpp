// The application's first scene leads to the lobby, and the status bar's home button of a machine scene
// leads back to it.
#include "scenes/support/scene_stage.h"

#include "Game1.h"
#include "GameApplication.h"
#include "LoadingCFG.h"
#include "LoadingGrevo.h"
#include "LobbyGrevo.h"

#include "engine/http_client.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

engine::Node* runningLayer()
{
    engine::Scene* scene = headless::runningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        scene = transition->getInScene();
    }
    return scene->getChildren()[0]->getChildren()[0];
}

class FirstScene : public SceneStage {};

TEST_F(FirstScene, TheStartUpGoesOnToTheLobbyAndTheHomeButtonOfAMachineLeadsBackThere)
{
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    headless::step();
    EXPECT_NE(dynamic_cast<LoadingCFG*>(runningLayer()), nullptr);
    // Offline: the configuration request is refused at once.
    while (engine::HttpClient::getInstance()->pendingRequestCount() > 0) {
        ASSERT_TRUE(headless::waitForHandOver(std::chrono::seconds(20)));
    }
    headless::step();
    ASSERT_NE(dynamic_cast<LoadingGrevo*>(runningLayer()), nullptr);
    // The preload's pictures come in from the loader thread; frames run on as they do.
    for (int frame = 0; frame < 600 && dynamic_cast<LobbyGrevo*>(runningLayer()) == nullptr; ++frame) {
        if (engine::TextureCache::getInstance()->pendingLoadCount() > 0) {
            headless::waitForHandOver(std::chrono::seconds(20));
        } else {
            headless::step();
        }
    }
    EXPECT_NE(dynamic_cast<LobbyGrevo*>(runningLayer()), nullptr);

    engine::Director::getInstance()->replaceScene(Game1::scene());
    headless::step();
    ASSERT_NE(dynamic_cast<Game1*>(runningLayer()), nullptr);
    tapLayout({81.0f, 593.5f});
    headless::step();
    EXPECT_FALSE(headless::isTransitionRunning());
    EXPECT_NE(dynamic_cast<LobbyGrevo*>(runningLayer()), nullptr);
}

}  // namespace
