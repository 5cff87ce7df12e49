// When a level reached in a machine scene is announced: at the end of a normal or auto spin (which ends
// auto play), after the last of the free spins, and not at the end of a fire spin but after a later spin.
#include "scenes/support/scene_stage.h"
#include "scripted_game.h"

#include "LevelupDialogEx.h"
#include "slots/FlyTargets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace scene_test;

class LevelUp : public SceneStage {
protected:
    void SetUp() override
    {
        SceneStage::SetUp();
        data = startPlayer({.xp = firstXpOf(2) - 1});
        game = open<ScriptedGame>();
    }

public:
    // As the machine layer does: the experience of a symbol is credited, then reported.
    void reachLevel2()
    {
        data->addXp(1);
        game->onGetXP({400.0f, 300.0f}, kXpTarget);
    }

    std::size_t dialogs() const { return childrenOf<LevelupDialogEx>(game).size(); }

    DataCenter* data = nullptr;
    ScriptedGame* game = nullptr;
};

TEST_F(LevelUp, TheDialogWaitsForTheEndOfTheRightSpin)
{
    // Each step plays one report of the machine layer; `shown` is the step after which the dialog is on.
    struct Case {
        std::string name;
        std::vector<std::function<void(LevelUp&)>> steps;
        std::size_t shown;
    };
    auto tap = [](LevelUp&) { tapLayout(kSpinButton); };
    auto hold = [](LevelUp& t) {
        engine::headless::touchBegan(0, onScreen(kSpinButton));
        stepUntil([&t] { return t.game->spinStatus == GameEx::kStatusAuto; }, 1.5);
        engine::headless::touchEnded(0, onScreen(kSpinButton));
    };
    auto level = [](LevelUp& t) { t.reachLevel2(); };
    auto spinOver = [](LevelUp& t) { t.game->onSpinOver(); };
    auto autoOver = [](LevelUp& t) { t.game->onAutoSpinOver(); };
    auto freeSpin = [](LevelUp& t) { t.game->onFreeSpin(10); };
    auto freeOver = [](LevelUp& t) { t.game->onFreeSpinOver(); };
    auto fireSpin = [](LevelUp& t) { t.game->onFireSpin(); };
    auto fireOver = [](LevelUp& t) { t.game->onFireSpinOver(); };

    std::vector<std::function<void(LevelUp&)>> freeRun = {tap, level, freeSpin, spinOver};
    freeRun.insert(freeRun.end(), 10, freeOver);
    std::vector<std::function<void(LevelUp&)>> levelInFreeSpin = {tap, freeSpin, spinOver, freeOver, level};
    levelInFreeSpin.insert(levelInFreeSpin.end(), 9, freeOver);

    const Case cases[] = {
        {"normal spin", {tap, level, spinOver}, 3},
        {"auto spin", {hold, level, autoOver}, 3},
        {"free spins triggered by the levelling spin", freeRun, freeRun.size()},
        {"a level reached in a free spin", levelInFreeSpin, levelInFreeSpin.size()},
        {"fire spin trigger", {tap, level, fireSpin, spinOver, fireOver, tap, spinOver}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data = startPlayer({.xp = firstXpOf(2) - 1});
        game = open<ScriptedGame>();
        for (std::size_t step = 0; step < c.steps.size(); ++step) {
            EXPECT_EQ(dialogs(), 0u) << "before step " << step + 1;
            c.steps[step](*this);
        }
        EXPECT_EQ(dialogs(), 1u);
        EXPECT_FALSE(game->levelUpPending);
        EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    }
}

TEST_F(LevelUp, TheDialogEndsAutoPlayAndPaysTheLevelOnce)
{
    engine::headless::touchBegan(0, onScreen(kSpinButton));
    ASSERT_TRUE(stepUntil([this] { return game->spinStatus == GameEx::kStatusAuto; }, 1.5));
    engine::headless::touchEnded(0, onScreen(kSpinButton));
    reachLevel2();
    const int64_t chips = data->getChips();
    game->onAutoSpinOver();
    EXPECT_EQ(game->modes.size(), 1u);
    EXPECT_EQ(data->getChips(), chips + 2 * 500);
    game->onSpinOver();
    EXPECT_EQ(dialogs(), 1u);
    EXPECT_EQ(data->getChips(), chips + 2 * 500);
}

TEST_F(LevelUp, TheSpinsOwnExperienceCanReachTheLevel)
{
    // The machine adds a spin's experience when it accepts it.
    data->addXp(1);
    tapLayout(kSpinButton);
    EXPECT_TRUE(game->levelUpPending);
    game->onSpinOver();
    EXPECT_EQ(dialogs(), 1u);
}

}  // namespace
