// What a machine scene does with a spin's win: the win sound by size, the double-up button outside free and
// fire mode, the big win at five times the total bet the spin was staked at (whatever bet is selected when
// the win comes), its score report and the rate prompt.
#include "scenes/support/scene_stage.h"
#include "scripted_game.h"

#include "BigWinDialogEx.h"
#include "DoubleGame.h"
#include "RateDialogEx.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/menu_item_sprite.h"
#include "engine/particle_system.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scene_test;

class Wins : public SceneStage {
protected:
    // A player at level 1, whose scene opens at the total bet 200 (big win from 1000).
    void SetUp() override
    {
        SceneStage::SetUp();
        game = open<ScriptedGame>();
        ASSERT_EQ(game->dataCenter->getBet(game->betIndex), 200);
    }

    // A spin of this status has started and its win comes now.
    void win(int status, int64_t amount)
    {
        game = open<ScriptedGame>();
        tapLayout(kSpinButton);
        game->_changeSpinStatus(status);
        clearAudio();
        host.clear();
        game->onWin(amount, 1.5f);
    }

    ScriptedGame* game = nullptr;
};

TEST_F(Wins, EachWinAgainstTheTotalBetOfTwoHundredInEachStatus)
{
    struct Case {
        int64_t win;
        std::vector<std::string> sounds;
        bool bigWin;
    };
    const Case cases[] = {
        {0, {}, false},
        {99, {"coins_get31"}, false},
        {100, {"coins_get32"}, false},
        {499, {"coins_get32"}, false},
        {500, {"coins_get3"}, false},
        {999, {"coins_get3"}, false},
        // The big-win banner's own sound and its money rain's come first.
        {1000, {"bigwin", "coins_get2", "coins_get2"}, true},
        {123456, {"bigwin", "coins_get2", "coins_get2"}, true},
    };
    for (const int status : {GameEx::kStatusNormal, GameEx::kStatusAuto, GameEx::kStatusFree, GameEx::kStatusFire}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("status " + std::to_string(status) + ", win " + std::to_string(c.win));
            win(status, c.win);
            EXPECT_EQ(effectsPlayed(), c.sounds);
            EXPECT_EQ(game->lastWin, c.win);
            EXPECT_EQ(game->winLabel->getTarget(), c.win);
            EXPECT_EQ(game->doubleItem->isVisible(),
                      c.win != 0 && status != GameEx::kStatusFree && status != GameEx::kStatusFire);
            EXPECT_EQ(childrenOf<BigWinDialogEx>(game).size(), c.bigWin ? 1u : 0u);
            EXPECT_EQ(game->winParticles->isActive(), c.bigWin);
            const auto scores = host.named("lb_save_score");
            ASSERT_EQ(scores.size(), c.bigWin ? 1u : 0u);
            if (c.bigWin) {
                EXPECT_EQ(scores[0].params["ud-chips"].asString(), std::to_string(game->dataCenter->getChips()));
            }
        }
    }
}

TEST_F(Wins, TheRatePromptComesWithABigWinWhenItIsDueAndOnlyOnce)
{
    struct Case {
        int counter;
        bool rated;
        int64_t win;
        bool prompted;
    };
    const Case cases[] = {
        {6, false, 1000, true}, {5, false, 1000, false}, {6, true, 1000, false},
        {6, false, 999, false}, {12, false, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate_counter " + std::to_string(c.counter) + (c.rated ? ", rated" : "") + ", win " +
                     std::to_string(c.win));
        engine::SettingsStore::getInstance()->setIntegerForKey("rate_counter", c.counter);
        engine::SettingsStore::getInstance()->setBoolForKey("rate_bool", c.rated);
        win(GameEx::kStatusNormal, c.win);
        const auto prompts = childrenOf<RateDialogEx>(game);
        ASSERT_EQ(prompts.size(), c.prompted ? 1u : 0u);
        if (c.prompted) {
            // Above the big-win banner.
            EXPECT_EQ(prompts[0]->getLocalZOrder(), 10);
            EXPECT_EQ(game->getChildren().back(), prompts[0]);
            game->onWin(c.win, 1.5f);
            EXPECT_EQ(childrenOf<RateDialogEx>(game).size(), 1u);
            EXPECT_EQ(childrenOf<BigWinDialogEx>(game).size(), 2u);
        }
    }
}

TEST_F(Wins, TheBigWinTestDividesByTheBetTheSpinWasStakedAt)
{
    // Level 5 allows the bets 50, 200, 300 and 400.
    startPlayer({.xp = firstXpOf(5)});
    struct Case {
        int stakedIndex;
        int selectedIndex;
        int64_t win;
        bool bigWin;
    };
    const Case cases[] = {
        {3, 1, 1000, false},  // 1000 / 400 is 2, though 1000 / 200 would be 5
        {1, 3, 1000, true},   // 1000 / 200 is 5, though 1000 / 400 would be 2
        {3, 3, 2000, true},
        {1, 1, 999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("staked " + std::to_string(c.stakedIndex) + ", selected " + std::to_string(c.selectedIndex));
        game = open<ScriptedGame>();
        ASSERT_EQ(game->betIndex, 3);
        while (game->betIndex > c.stakedIndex) {
            game->menuDecBet(nullptr);
        }
        tapLayout(kSpinButton);
        while (game->betIndex < c.selectedIndex) {
            game->menuIncBet(nullptr);
        }
        while (game->betIndex > c.selectedIndex) {
            game->menuDecBet(nullptr);
        }
        EXPECT_EQ(game->stakedBetIndex(), c.stakedIndex);
        game->onWin(c.win, 1.5f);
        EXPECT_EQ(childrenOf<BigWinDialogEx>(game).size(), c.bigWin ? 1u : 0u);
    }
}

// The double-up button tells what it stakes, goes, and brings the card game in through white with the last
// win as its stake; it changes no balance itself.
TEST_F(Wins, TheDoubleUpButtonBringsTheCardGameInThroughWhiteWithTheLastWin)
{
    namespace headless = engine::headless;
    win(GameEx::kStatusNormal, 640);
    ASSERT_TRUE(game->doubleItem->isVisible());
    DataCenter* data = game->dataCenter;
    const int64_t chips = data->getChips();
    clearAudio();
    log.clear();
    tapLayout(kDoubleButton);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    EXPECT_TRUE(log.contains("u total win:640"));
    EXPECT_TRUE(log.contains("u total bet:200"));
    EXPECT_FALSE(game->doubleItem->isVisible());
    headless::step();
    EXPECT_TRUE(headless::isTransitionRunning());

    // Half way the screen is all but white.
    stepSeconds(0.25 - kDt);
    bool white = false;
    for (const engine::RecordedColorRect& rect : headless::renderer().colorRects()) {
        white = white || (rect.color.r == 255 && rect.color.g == 255 && rect.color.b == 255 && rect.color.a > 220);
    }
    EXPECT_TRUE(white);
    ASSERT_TRUE(stepUntil([] { return !headless::isTransitionRunning(); }, 0.5));
    EXPECT_FALSE(game->isRunning());
    auto* doubleUp = dynamic_cast<DoubleGame*>(headless::runningScene()->getChildren()[0]->getChildren()[0]);
    ASSERT_NE(doubleUp, nullptr);
    EXPECT_EQ(doubleUp->getStake(), 640);
    EXPECT_EQ(data->getChips(), chips);
}

}  // namespace
