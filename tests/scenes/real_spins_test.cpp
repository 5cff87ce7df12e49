// The spin modes on real machine layers: auto play until the chips run short, ten free spins that charge
// nothing, the fire spin of machines 1 and 2 with its sweep, and a spin's stake fixed when it starts.
#include "scenes/support/machine_windows.h"
#include "scenes/support/scene_stage.h"

#include "Game1.h"
#include "Game2.h"
#include "Game4.h"
#include "StoreDialogEx.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCMenuItemEx.h"

#include "engine/particle_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

// Plays whole spins on the real machine layers: a test queues the windows the reels will show,
// starts a spin by touch and steps frames until the scene's spin status changes. Every test opens
// its scene through openGame, which empties the audio record and the log, so later counts cover
// only what the test itself sets off. Balances are read before a spin and compared as differences
// afterwards. A queue longer than the expected run shows by its leftover that no extra spin was
// drawn.
class RealSpins : public SceneStage {
protected:
    template <class Game>
    Game* openGame()
    {
        // Seeding on every open makes the numbers drawn from this generator repeat from run to
        // run.
        srand48(11);
        Game* game = open<Game>();
        clearAudio();
        log.clear();
        return game;
    }

    void holdIntoAuto(GameEx* game)
    {
        // The finger stays down while frames run, because auto starts from the time held. It lifts
        // only once the status is auto, so that the release cannot count as a tap on the spin
        // button.
        headless::touchBegan(0, onScreen(kSpinButton));
        ASSERT_TRUE(stepUntil([game] { return game->spinStatus == GameEx::kStatusAuto; }, 1.5));
        headless::touchEnded(0, onScreen(kSpinButton));
    }
};

TEST_F(RealSpins, AutoPlayRunsUntilTheChipsRunShortThenOpensTheChipStore)
{
    // Three spins' worth at the opening bet of level 1 (200).
    DataCenter* data = startPlayer({.chips = 600});
    Game4* game = openGame<Game4>();
    // 600 chips pay for three spins (600, 400, 200, 0). The fourth window covers a spin beyond
    // them, so an extra spin would also show a quiet window.
    for (int spin = 0; spin < 4; ++spin) {
        queueWindow(quietWindow());
    }
    holdIntoAuto(game);
    // Nothing is touched here: auto ends by itself when the next spin can't be paid. The 30 s must
    // cover three complete spins.
    ASSERT_TRUE(stepUntil([game] { return game->spinStatus == GameEx::kStatusNormal; }, 30.0));
    EXPECT_EQ(log.count("onAutoSpinOver"), 3u);
    EXPECT_EQ(data->getChips(), 0);
    EXPECT_EQ(timesPlayed("no_money"), 1u);
    ASSERT_EQ(childrenOf<StoreDialogEx>(game).size(), 1u);
    // The dialog exists already, but its picture counts as drawn only after a frame.
    headless::step();
    EXPECT_EQ(timesDrawn("img_coins_bg.png"), 1u);
    EXPECT_EQ(game->slotMachine->spinning, 0);
}

TEST_F(RealSpins, TenFreeSpinsChargeNothingAndEndInNormalStatus)
{
    for (const bool fromAuto : {false, true}) {
        SCOPED_TRACE(fromAuto ? "from an auto spin" : "from a normal spin");
        DataCenter* data = startPlayer({});
        Game4* game = openGame<Game4>();
        queueWindow(scatterWindow<ViewOfGame<Game4>>());
        // With the scatter window twelve are queued: one for the trigger, ten for the free spins
        // and one that must stay in the queue.
        for (int spin = 0; spin < 11; ++spin) {
            queueWindow(quietWindow());
        }
        const int64_t chips = data->getChips();
        const int64_t bet = data->getBet(game->betIndex);
        if (fromAuto) {
            holdIntoAuto(game);
        } else {
            tapLayout(kSpinButton);
        }
        ASSERT_TRUE(stepUntil([game] { return game->spinStatus == GameEx::kStatusFree; }, 8.0));
        // Read before the first free spin, because later spins set lastWin again.
        const int64_t triggerWin = game->lastWin;
        std::vector<int64_t> shown;
        bool blockedThroughout = true;
        // The predicate also samples: each time it is asked in free status it checks the block
        // and, while the reels turn, notes the label's number if it differs from the last one
        // noted.
        ASSERT_TRUE(stepUntil(
            [&] {
                if (game->spinStatus == GameEx::kStatusFree) {
                    // One sample without exactly one block turns this false for good, so a gap in
                    // the middle of the run is still seen at the end.
                    blockedThroughout = blockedThroughout && childrenTagged(game, GameEx::kInputBlockTag) == 1;
                    if (game->slotMachine->spinning == 1 && (shown.empty() || shown.back() != game->freeSpinLabel->getCurrent())) {
                        shown.push_back(game->freeSpinLabel->getCurrent());
                    }
                }
                return game->spinStatus == GameEx::kStatusNormal;
            },
            90.0));
        EXPECT_TRUE(blockedThroughout);
        EXPECT_EQ(shown, (std::vector<int64_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        EXPECT_EQ(log.count("onFreeSpinOver"), 10u);
        EXPECT_EQ(childrenTagged(game, GameEx::kInputBlockTag), 0u);
        // Normal status alone does not prove that the run is over. These seconds give an eleventh
        // free spin or a resumed auto spin time to start before the checks below.
        stepSeconds(6.0);
        EXPECT_EQ(game->slotMachine->spinning, 0);
        EXPECT_EQ(data->getChips(), chips - bet + triggerWin);
        // The last queued window was never drawn: no eleventh free spin, no auto spin after them.
        EXPECT_EQ(data->newInstallerSymbols.size(), 1u);
    }
}

template <class Game>
class FireSpins : public RealSpins {};
using FireGames = ::testing::Types<Game1, Game2>;
TYPED_TEST_SUITE(FireSpins, FireGames);

TYPED_TEST(FireSpins, AFireSpinFollowsItsTriggerWithTheSweepAndTheGameScreenAdvert)
{
    using Game = TypeParam;
    using V = ViewOfGame<Game>;
    DataCenter* data = DataCenter::sharedCenter();
    // The base fixture depends on the type parameter, so its members need this->, and without the
    // word template the < would be read as less-than.
    Game* game = this->template openGame<Game>();
    const int64_t chips = data->getChips();
    const int64_t bet = data->getBet(game->betIndex);
    tapSpinShowing(game, quietWindowWith(V::Math::fireTriggerId));
    ASSERT_TRUE(stepUntil([game] { return game->spinStatus == GameEx::kStatusFire; }, 8.0));
    EXPECT_EQ(timesPlayed("fire"), 1u);
    EXPECT_EQ(childrenTagged(game, GameEx::kInputBlockTag), 1u);
    const int64_t triggerWin = game->lastWin;

    // The status turns to fire before the fire spin begins, so the wait looks at the machine's own
    // type and turning flag.
    ASSERT_TRUE(stepUntil([game] { return game->slotMachine->spinType == 3 && game->slotMachine->spinning == 1; },
                          8.0));
    // The audio record holds the name without the row's first seven characters. The two plays are
    // the trigger's spin and the fire spin.
    EXPECT_EQ(timesPlayed(std::string(Game::SceneRow::spinSound).substr(7)), 2u);
    // The sweep: the trail crosses the reels while the scene shakes.
    const engine::Vec2 sceneAt = game->getPosition();
    headless::step();
    EXPECT_TRUE(game->fireParticles->isVisible());
    EXPECT_EQ(timesPlayed("fire_spin"), 1u);
    stepSeconds(1.3);
    EXPECT_FALSE(game->fireParticles->isVisible());
    EXPECT_NEAR(game->fireParticles->getPositionX(), 731.5f, 0.01f);
    // This lets the shake run out. The position is then compared exactly, so a shake that left the
    // scene shifted would fail.
    stepSeconds(2.0);
    EXPECT_EQ(game->getPosition(), sceneAt);

    ASSERT_TRUE(stepUntil([game] { return game->spinStatus == GameEx::kStatusNormal; }, 12.0));
    EXPECT_EQ(childrenTagged(game, GameEx::kInputBlockTag), 0u);
    const auto adverts = this->host.named("showCBADs");
    ASSERT_EQ(adverts.size(), 1u);
    EXPECT_EQ(adverts[0].params["cb"].asString(), "Game Screen");
    // Only the trigger was charged.
    EXPECT_EQ(data->getChips(), chips - bet + triggerWin + game->lastWin);
}

// A fire spin the machine refuses because its reels still turn still sweeps, with no spin sound of its own,
// and the fire mode ends as a fire spin's end would.
TYPED_TEST(FireSpins, AFireSpinTheBusyMachineRefusesStillSweepsWithoutItsSpinSound)
{
    using Game = TypeParam;
    Game* game = this->template openGame<Game>();
    tapSpinShowing(game, quietWindow());
    ASSERT_EQ(game->slotMachine->spinning, 1);
    const std::string spinSound = std::string(Game::SceneRow::spinSound).substr(7);
    ASSERT_EQ(timesPlayed(spinSound), 1u);
    game->onFireSpin();
    // onFireSpin plays a sound of its own. Clearing it here lets the list of effects below hold
    // fire_spin alone.
    clearAudio();
    this->log.clear();

    // Called while the normal spin still turns, this gets the busy answer, and the mode ends
    // within the call: the status is checked before the next frame.
    game->_checkAndSpin(GameEx::kStatusFire);
    EXPECT_EQ(timesPlayed(spinSound), 0u);
    EXPECT_TRUE(this->log.contains(">> fire spin refused (1): the fire spin ends"));
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    EXPECT_EQ(childrenTagged(game, GameEx::kInputBlockTag), 0u);
    headless::step();
    EXPECT_TRUE(game->fireParticles->isVisible());
    EXPECT_EQ(game->fireParticles->getPositionY(), 120.0f);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fire_spin"});
    stepSeconds(1.3);
    EXPECT_FALSE(game->fireParticles->isVisible());
    EXPECT_NEAR(game->fireParticles->getPositionX(), 731.5f, 0.01f);
}

TEST_F(RealSpins, ABetOrBoosterChangedWhileTheReelsTurnCountsFromTheNextSpin)
{
    using V = ViewOfGame<Game4>;
    // Level 5: the bets 50, 200, 300 and 400 are open.
    DataCenter* data = startPlayer({.xp = firstXpOf(5)});
    Game4* game = openGame<Game4>();
    // Two steps down reach index 1 (bet 200), which leaves room for the two steps up to index 3
    // (bet 400) in the middle of the spin.
    game->menuDecBet(nullptr);
    game->menuDecBet(nullptr);
    ASSERT_EQ(data->getBet(game->betIndex), 200);

    Rows window = winningWindow();
    window[3][4] = V::expId;
    auto spinOnce = [&](bool changeMidSpin) {
        const int64_t chips = data->getChips();
        const int64_t gems = data->getGems();
        const int64_t xp = data->getXp();
        queueWindow(window);
        tapLayout(kSpinButton);
        if (changeMidSpin) {
            game->menuIncBet(nullptr);
            game->menuIncBet(nullptr);
            data->boostMultiplier = 2;
        }
        // The window pays, so lastWin leaving zero marks the win as counted. That is why lastWin
        // is set to 0 between the two runs.
        EXPECT_TRUE(stepUntil([game] { return game->slotMachine->spinning == 0 && game->lastWin != 0; }, 8.0));
        struct Outcome {
            int64_t win, chips, gems, xp;
        } outcome{game->lastWin, data->getChips() - chips, data->getGems() - gems, data->getXp() - xp};
        // The outcome is taken before this wait, which only lets the win's display pass before the
        // next tap.
        stepSeconds(4.0);
        return outcome;
    };
    const auto plain = spinOnce(false);
    game->lastWin = 0;
    const auto changed = spinOnce(true);
    EXPECT_EQ(changed.win, plain.win);
    EXPECT_EQ(changed.chips, plain.chips);
    EXPECT_EQ(changed.gems, 0);
    EXPECT_EQ(changed.xp, plain.xp);
    EXPECT_EQ(game->stakedBetIndex(), 1);
    EXPECT_EQ(game->betIndex, 3);

    // The next spin takes the new bet and pays for the booster.
    const int64_t gems = data->getGems();
    queueWindow(quietWindow());
    const int64_t chips = data->getChips();
    tapLayout(kSpinButton);
    // Checked right after the tap, with no frames stepped in between: the stake and the booster's
    // two gems are taken when the spin starts, not when it ends.
    EXPECT_EQ(data->getChips(), chips - 400);
    EXPECT_EQ(data->getGems(), gems - 2);
    EXPECT_EQ(game->stakedBetIndex(), 3);
}

}  // namespace
