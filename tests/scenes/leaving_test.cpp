// Leaving a machine scene loses nothing: a spin still turning is paid when its machine layer goes, a
// level-up not shown yet pays its reward with its score report, and after the back key everything is on
// disk for the next start.
#include "scenes/support/machine_windows.h"
#include "scenes/support/scene_stage.h"

#include "Game1.h"
#include "Game4.h"
#include "LevelupDialogEx.h"

#include "engine/event.h"

#include <gtest/gtest.h>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

constexpr engine::Vec2 kHomeButton{81.0f, 593.5f};

class Leaving : public SceneStage {
protected:
    // A player one point short of level 2, whose next spin (a win) reaches it while its reels turn.
    void SetUp() override
    {
        SceneStage::SetUp();
        data = startPlayer({.xp = firstXpOf(2) - 1});
        game = open<Game4>();
        queueWindow(winningWindow());
        tapLayout(kSpinButton);
        ASSERT_TRUE(game->levelUpPending);
        ASSERT_EQ(game->slotMachine->spinning, 1);
        payout = game->slotMachine->result.totalWin;
        ASSERT_GT(payout, 0);
        chipsWhileTurning = data->getChips();
        host.clear();
    }

    DataCenter* data = nullptr;
    Game4* game = nullptr;
    int64_t payout = 0;
    int64_t chipsWhileTurning = 0;
};

TEST_F(Leaving, TheHomeButtonWhileTheReelsTurnPaysTheSpinAndThePendingLevel)
{
    tapLayout(kHomeButton);
    headless::step(2);
    EXPECT_NE(headless::runningScene(), nullptr);
    EXPECT_EQ(data->getChips(), chipsWhileTurning + payout + 2 * 500);
    const auto scores = host.named("lb_save_score");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].params["ud-exp"].asString(), std::to_string(data->getXp()));
    EXPECT_TRUE(log.contains(">> level-up not shown before the scene went: its reward is paid"));
    // The next scene shows no dialog of the level left behind.
    EXPECT_EQ(childrenOf<LevelupDialogEx>(headless::runningScene()->getChildren()[0]->getChildren()[0]).size(), 0u);
}

TEST_F(Leaving, TheBackKeyQuitsAndTheNextStartFindsEverythingPaid)
{
    headless::keyReleased(engine::KeyCode::BACK);
    EXPECT_TRUE(log.contains(">>onKeyReleased:1"));
    EXPECT_EQ(host.named("aws_shutdown").size(), 1u);
    headless::step();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    const int64_t xp = data->getXp();

    DataCenter* next = restart();
    EXPECT_EQ(next->getChips(), chipsWhileTurning + payout + 2 * 500);
    EXPECT_EQ(next->getXp(), xp);
}

TEST_F(Leaving, OtherKeysDoNothing)
{
    headless::keyReleased(engine::KeyCode::NONE);
    headless::step();
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(host.named("aws_shutdown").size(), 0u);
}

// The scene goes while the reels of a spin turn whose own experience stays short of the next level but
// whose experience symbols reach it: that level is paid with the spin.
class LeavingWithSymbols : public SceneStage {};

TEST_F(LeavingWithSymbols, TheLevelTheTurningSpinsSymbolsReachIsPaid)
{
    using V = ViewOfGame<Game4>;
    // At level 1 the scene opens on the total bet 200: a spin adds 4 experience, each symbol 30.
    DataCenter* data = startPlayer({.xp = firstXpOf(2) - 5});
    Game4* game = open<Game4>();
    Rows window = winningWindow();
    window[0][2] = V::expId;
    window[0][3] = V::expId;
    queueWindow(window);
    tapLayout(kSpinButton);
    ASSERT_EQ(game->slotMachine->spinning, 1);
    ASSERT_NE(game->slotMachine->result.exp, 0);
    ASSERT_FALSE(game->levelUpPending);
    ASSERT_EQ(data->getLevel(), 1);
    const int64_t chips = data->getChips();
    const int64_t payout = game->slotMachine->result.totalWin;
    ASSERT_GT(payout, 0);
    host.clear();

    tapLayout(kHomeButton);
    headless::step(2);
    EXPECT_EQ(data->getXp(), firstXpOf(2) - 1 + 2 * 30);
    ASSERT_EQ(data->getLevel(), 2);
    EXPECT_EQ(data->getChips(), chips + payout + 2 * 500);
    const auto scores = host.named("lb_save_score");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].params["ud-exp"].asString(), std::to_string(data->getXp()));
}

}  // namespace
