// The bet selector of a machine scene: the opening bet by level, the two ends of the bet buttons, the
// experience of an experience symbol following the bet, and a level reached in the scene.
#include "scenes/support/scene_stage.h"
#include "scripted_game.h"

#include "slots/FlyTargets.h"
#include "utils/comp/CCBMFontEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace scene_test;

class Bets : public SceneStage {};

TEST_F(Bets, ASceneOpensOnTheHighestBetTheLevelAllows)
{
    struct Case {
        int level;
        int index;
        int64_t totalBet;
        int64_t expBonus;
    };
    const Case cases[] = {
        {1, 1, 200, 30},  {2, 2, 300, 60},  {4, 2, 300, 60},       {5, 3, 400, 100},
        {26, 8, 2000, 6000}, {27, 11, 10000, 100000}, {33, 11, 10000, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        DataCenter* data = startPlayer({.xp = firstXpOf(c.level)});
        ASSERT_EQ(data->getLevel(), c.level);
        ScriptedGame* game = open<ScriptedGame>();
        EXPECT_EQ(game->betIndex, c.index);
        EXPECT_EQ(game->betLabel->getCurrent(), c.totalBet);
        EXPECT_EQ(data->getExpBonus(), c.expBonus);
        EXPECT_EQ(game->betChanges, 1);
    }
}

TEST_F(Bets, TheButtonsStopAtBothEndsWithTheirClickAndTheExperienceFollows)
{
    DataCenter* data = startPlayer({.xp = firstXpOf(5)});
    ScriptedGame* game = open<ScriptedGame>();
    struct Step {
        engine::Vec2 button;
        int index;
        int64_t totalBet;
        int64_t expBonus;
        int betChanges;
    };
    const Step steps[] = {
        {kAddBetButton, 3, 400, 100, 1},  // at the level's limit
        {kSubBetButton, 2, 300, 60, 2},   {kSubBetButton, 1, 200, 30, 3}, {kSubBetButton, 0, 50, 5, 4},
        {kSubBetButton, 0, 50, 5, 4},     // at the lowest bet
        {kAddBetButton, 1, 200, 30, 5},
    };
    for (const Step& step : steps) {
        clearAudio();
        tapLayout(step.button);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
        EXPECT_EQ(game->betIndex, step.index);
        EXPECT_EQ(game->betLabel->getCurrent(), step.totalBet);
        EXPECT_EQ(data->getExpBonus(), step.expBonus);
        EXPECT_EQ(game->betChanges, step.betChanges);
    }
}

TEST_F(Bets, ALevelReachedInTheSceneKeepsTheBetAndOpensTheNextOne)
{
    DataCenter* data = startPlayer({.xp = firstXpOf(2) - 1});
    ScriptedGame* game = open<ScriptedGame>();
    tapLayout(kAddBetButton);
    EXPECT_EQ(game->betIndex, 1);
    data->addXp(1);
    game->onGetXP({400.0f, 300.0f}, kXpTarget);
    EXPECT_EQ(game->betIndex, 1);
    tapLayout(kAddBetButton);
    EXPECT_EQ(game->betIndex, 2);
    EXPECT_EQ(game->betLabel->getCurrent(), 300);
    // The bet can change while the reels turn; the next spin takes it.
    tapLayout(kSpinButton);
    tapLayout(kSubBetButton);
    EXPECT_EQ(game->betIndex, 1);
    EXPECT_EQ(game->stakedBetIndex(), 2);
}

}  // namespace
