// The eight machine scenes with their real machine layers: each builds with its row of the table, spins by
// a tap on its spin button with its spin sound, and pushes its bonus game (or, machine 1, the double-up)
// and gets the scene back.
#include "scenes/support/machine_windows.h"
#include "scenes/support/scene_stage.h"

#include "Bonus2.h"
#include "Bonus3.h"
#include "DoubleGame.h"
#include "Game1.h"
#include "Game2.h"
#include "Game3.h"
#include "Game4.h"
#include "Game5.h"
#include "Game6.h"
#include "Game7.h"
#include "Game8.h"
#include "Title.h"
#include "Util.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCMenuItemEx.h"

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

using AllGames = ::testing::Types<Game1, Game2, Game3, Game4, Game5, Game6, Game7, Game8>;

struct GameName {
    template <class Game>
    static std::string GetName(int)
    {
        return "Game" + std::to_string(Game::SceneRow::machineId);
    }
};

// What a machine scene adds over its background before its machine layer.
template <class Game>
constexpr std::size_t featureNodes()
{
    switch (Game::SceneRow::machineId) {
    case 1: return 1;
    case 3:
    case 5:
    case 6: return 2;
    default: return 0;
    }
}

// The first node of type T below root, depth first.
template <class T>
T* findBelow(engine::Node* root)
{
    for (engine::Node* child : root->getChildren()) {
        if (auto* match = dynamic_cast<T*>(child)) {
            return match;
        }
        if (T* below = findBelow<T>(child)) {
            return below;
        }
    }
    return nullptr;
}

// Plays the pushed game as a player would, to its result; it then pops itself.
void playPushedGame(engine::Scene* pushed)
{
    if (auto* doubleUp = findBelow<DoubleGame>(pushed)) {
        doubleUp->menuTake(nullptr);
    } else if (auto* bags = findBelow<Bonus2>(pushed)) {
        for (engine::MenuItem* item : childrenOf<engine::MenuItem>(findBelow<engine::Menu>(bags))) {
            if (bags->getPicksLeft() > 0) {
                bags->menuTap(item);
                stepSeconds(1.0);
            }
        }
    } else if (auto* ladder = findBelow<Bonus3>(pushed)) {
        // Each guess is revealed 3 s later; the game ends once the drawn climb is shown, and pops.
        while (headless::runningScene() == pushed) {
            ladder->menuHigher(nullptr);
            stepUntil([pushed] { return headless::runningScene() != pushed; }, 3.2);
        }
    } else {
        ADD_FAILURE() << "no game to play in the pushed scene";
    }
}

// The bet index the pushed bonus game plays for.
int betIndexOf(engine::Scene* pushed)
{
    if (auto* bags = findBelow<Bonus2>(pushed)) {
        return bags->getBetIndex();
    }
    if (auto* ladder = findBelow<Bonus3>(pushed)) {
        return ladder->getBetIndex();
    }
    return -1;
}

template <class Game>
class MachineScenes : public SceneStage {
protected:
    Game* openGame()
    {
        srand48(7);
        Game* game = open<Game>();
        clearAudio();
        log.clear();
        return game;
    }

    // Steps until the spin now turning has ended (its over call came and the machine is idle).
    bool stepToSpinEnd(Game* game, double seconds = 12.0)
    {
        const std::size_t ends = spinEnds();
        return stepUntil([&] { return spinEnds() > ends && game->slotMachine->spinning == 0; }, seconds);
    }

    std::size_t spinEnds() const
    {
        std::size_t ends = 0;
        for (const char* line : {"onSpinOver", "onAutoSpinOver", "onFreeSpinOver", "onFireSpinOver"}) {
            ends += log.count(line);
        }
        return ends;
    }
};
TYPED_TEST_SUITE(MachineScenes, AllGames, GameName);

TYPED_TEST(MachineScenes, BuildsItsBackgroundMachineLayerAndHudInTheirOrder)
{
    using Game = TypeParam;
    using Row = typename Game::SceneRow;
    Game* game = this->openGame();
    EXPECT_EQ(game->machineId, Row::machineId);

    const auto& children = game->getChildren();
    auto* background = dynamic_cast<engine::Sprite*>(children[0]);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getFrameName(), Row::background);
    EXPECT_EQ(background->getPosition(), engine::Vec2(480.0f, 320.0f));
    EXPECT_EQ(background->getScale(), Util::scale());

    const std::size_t machineAt = 1 + featureNodes<Game>();
    ASSERT_GT(children.size(), machineAt + 3);
    EXPECT_EQ(children[machineAt], game->slotMachine);
    EXPECT_EQ(game->slotMachine->observer, game);
    EXPECT_EQ(game->slotMachine->getPosition(), engine::Vec2(0.0f, 0.0f));
    std::size_t next = machineAt + 1;
    if constexpr (Row::machineId <= 2) {
        EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(children[next++]), nullptr);
    }
    // The HUD, the status bar and the orbs' batch close the list.
    EXPECT_NE(dynamic_cast<engine::Layer*>(children[next]), nullptr);
    EXPECT_EQ(children[next + 1], game->title);
    EXPECT_EQ(children[next + 2], game->expBatch);
    EXPECT_EQ(children.size(), next + 3);

    headless::step();
    for (const char* picture : {"img_game_panel.png", "btn_spin_nor.png", "btn_addbet.png", "btn_subbet.png",
                                "btn_boost.png", "btn_paytable.png", "img_bar_game.png"}) {
        EXPECT_EQ(timesDrawn(picture), 1u) << picture;
    }
    EXPECT_EQ(timesDrawn(Row::background), 1u);
    EXPECT_EQ(timesDrawn("btn_spin_auto.png"), 0u);
    EXPECT_EQ(timesDrawn("btn_double.png"), 0u);
    EXPECT_EQ(resourceErrors(this->log.lines()), std::vector<std::string>{});
}

TYPED_TEST(MachineScenes, ATapOnTheSpinButtonSpinsTheMachineWithItsSound)
{
    using Game = TypeParam;
    Game* game = this->openGame();
    DataCenter* data = DataCenter::sharedCenter();
    const int64_t chips = data->getChips();
    const int64_t totalBet = data->getBet(game->betIndex);
    tapSpinShowing(game, quietWindow());
    EXPECT_EQ(game->slotMachine->spinning, 1);
    EXPECT_EQ(game->slotMachine->lineBet, totalBet / 50);
    EXPECT_EQ(data->getChips(), chips - totalBet);
    const std::vector<std::string> played = effectsPlayed();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0], "button");
    EXPECT_EQ("qv/sfx/" + played[1], Game::SceneRow::spinSound);

    ASSERT_TRUE(this->stepToSpinEnd(game));
    EXPECT_TRUE(this->log.contains("onSpinOver"));
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    EXPECT_EQ(data->getChips(), chips - totalBet);
    EXPECT_EQ(game->winLabel->getTarget(), 0);
}

// The texts of the experience labels on the machine's reels now.
std::vector<std::string> experienceTexts(engine::Node* root)
{
    std::vector<std::string> texts;
    for (engine::Node* child : root->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child->getChildByTag(vornhalt::slots::kExperienceLabelTag))) {
            texts.push_back(label->getString());
        }
        const std::vector<std::string> below = experienceTexts(child);
        texts.insert(texts.end(), below.begin(), below.end());
    }
    return texts;
}

// The experience symbols the reels show take the worth of the newly chosen bet at once.
TYPED_TEST(MachineScenes, ABetChangeGivesTheShownExperienceSymbolsTheirNewWorth)
{
    using Game = TypeParam;
    using V = ViewOfGame<Game>;
    // Level 5: the bets 50, 200, 300 and 400 are open; their experience bonuses are 5, 30, 60 and 100.
    this->startPlayer({.xp = firstXpOf(5)});
    Game* game = this->openGame();
    ASSERT_EQ(game->betIndex, 3);
    tapSpinShowing(game, quietWindowWith(V::expId));
    ASSERT_TRUE(this->stepToSpinEnd(game));
    EXPECT_EQ(experienceTexts(game->slotMachine), std::vector<std::string>(3, "1000"));
    game->menuDecBet(nullptr);
    EXPECT_EQ(experienceTexts(game->slotMachine), std::vector<std::string>(3, "600"));
    game->menuDecBet(nullptr);
    game->menuDecBet(nullptr);
    EXPECT_EQ(experienceTexts(game->slotMachine), std::vector<std::string>(3, "50"));
}

// Machine 1 has no bonus scene: its win's double-up is pushed. The others push their bonus game, at the bet
// of the spin that brought it, from an auto spin, which the return ends.
TYPED_TEST(MachineScenes, ItsBonusGameOrTheDoubleUpIsPushedAndTheSceneComesBack)
{
    using Game = TypeParam;
    using V = ViewOfGame<Game>;
    Game* game = this->openGame();
    engine::Scene* machineScene = headless::runningScene();
    if constexpr (!HasBonusScene<typename Game::SceneRow>) {
        tapSpinShowing(game, winningWindow());
        ASSERT_TRUE(stepUntil([&] { return game->doubleItem->isVisible(); }, 8.0));
        tapLayout(kDoubleButton);
        EXPECT_TRUE(headless::isTransitionRunning() || headless::sceneStackDepth() == 2);
    } else {
        spinShowing(game, bonusWindow<V>(), [&] {
            engine::headless::touchBegan(0, onScreen(kSpinButton));
            stepUntil([&] { return game->spinStatus == GameEx::kStatusAuto; }, 1.5);
            engine::headless::touchEnded(0, onScreen(kSpinButton));
        });
        const int staked = game->betIndex;
        game->menuDecBet(nullptr);
        ASSERT_TRUE(stepUntil([] { return headless::sceneStackDepth() == 2; }, 8.0));
        EXPECT_EQ(timesPlayed("bonus_voice"), 1u);
        EXPECT_EQ(game->spinStatus, GameEx::kStatusAuto);
        headless::step();
        EXPECT_EQ(betIndexOf(headless::runningScene()), staked);
    }
    // A fade keeps the machine scene running until it is over.
    ASSERT_TRUE(stepUntil([&] { return !game->isRunning(); }, 2.0));
    ASSERT_NE(headless::runningScene(), machineScene);
    if constexpr (!HasBonusScene<typename Game::SceneRow>) {
        EXPECT_EQ(findBelow<DoubleGame>(headless::runningScene())->getStake(), game->lastWin);
    }
    playPushedGame(headless::runningScene());

    ASSERT_TRUE(stepUntil([&] { return headless::runningScene() == machineScene; }, 30.0));
    EXPECT_TRUE(game->isRunning());
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    EXPECT_TRUE(game->spinItem->isVisible());
    // The spin presented under the pushed game ends; auto play does not go on.
    ASSERT_TRUE(this->stepToSpinEnd(game, 15.0));
    stepSeconds(1.0);
    EXPECT_EQ(game->slotMachine->spinning, 0);
}

}  // namespace
