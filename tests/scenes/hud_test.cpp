// The rest of a machine scene's HUD: the booster and paytable buttons, the status bar's place and its
// purchase registration, the opening without booster or music, and the gems label kept by the status bar.
#include "scenes/support/scene_stage.h"
#include "scripted_game.h"

#include "BoosterChoseLayerEx.h"
#include "PaytableLayerEx.h"
#include "Title.h"
#include "Util.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

constexpr engine::Vec2 kBoostButton{78.5f, 77.0f};
constexpr engine::Vec2 kPaytableButton{201.0f, 53.5f};

class Hud : public SceneStage {};

TEST_F(Hud, ASceneOpensWithoutBoosterOrMusicAndRegistersItsStatusBar)
{
    DataCenter* data = DataCenter::sharedCenter();
    data->boostMultiplier = 5;
    clearAudio();
    ScriptedGame* game = open<ScriptedGame>();
    EXPECT_EQ(data->boostMultiplier, 1);
    const auto& calls = engine::AudioEngine::getInstance()->getRecorder()->getCalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const engine::AudioCall& call) { return call.kind == engine::AudioCall::Kind::StopMusic; }));
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                             [](const engine::AudioCall& call) { return call.kind == engine::AudioCall::Kind::PlayMusic; }));
    EXPECT_EQ(data->purchaseObs, game->title);
    EXPECT_EQ(game->title->getPositionY(), Util::offsetY());
    EXPECT_EQ(game->title->hudGemsLabel, game->gemsLabel);
    EXPECT_EQ(game->gemsLabel->getCurrent(), data->getGems());

    // The status bar counts the HUD's gems label along with its own.
    data->addGems(25);
    game->title->updateChipsAndGems();
    EXPECT_EQ(game->gemsLabel->getTarget(), data->getGems());
}

TEST_F(Hud, TheBoosterButtonOpensThePanelAboutItsCornerAndThePaytableButtonThePages)
{
    ScriptedGame* game = open<ScriptedGame>();
    clearAudio();
    tapLayout(kBoostButton);
    EXPECT_EQ(effectsPlayed().front(), "button");
    const auto panels = childrenOf<BoosterChoseLayerEx>(game);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->getAnchorPoint(), engine::Vec2(0.1f, 0.1f));
    EXPECT_EQ(panels[0]->delegate, game);
    panels[0]->dismiss();
    stepSeconds(1.0);

    clearAudio();
    tapLayout(kPaytableButton);
    EXPECT_EQ(effectsPlayed().front(), "button");
    EXPECT_EQ(childrenOf<PaytableLayerEx>(game).size(), 1u);
    headless::step(30);
    EXPECT_GT(timesDrawn("img_pt1_4.png"), 0u);
}

}  // namespace
