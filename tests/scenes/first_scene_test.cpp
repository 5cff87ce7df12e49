// Until the lobby is built, the start-up scene and the status bar's home button both lead to machine 1.
#include "scene_stage.h"

#include "Game1.h"
#include "GameApplication.h"
#include "LoadingCFG.h"

#include <gtest/gtest.h>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

engine::Node* runningLayer()
{
    return headless::runningScene()->getChildren()[0]->getChildren()[0];
}

class FirstScene : public SceneStage {};

TEST_F(FirstScene, TheStartUpGoesOnToMachineOnesSceneAndSoDoesTheHomeButton)
{
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    headless::step();
    EXPECT_NE(dynamic_cast<LoadingCFG*>(runningLayer()), nullptr);
    stepSeconds(0.5);
    headless::step();
    auto* game = dynamic_cast<Game1*>(runningLayer());
    ASSERT_NE(game, nullptr);

    tapLayout({81.0f, 593.5f});
    headless::step();
    auto* next = dynamic_cast<Game1*>(runningLayer());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(static_cast<void*>(next), static_cast<void*>(game));
}

}  // namespace
