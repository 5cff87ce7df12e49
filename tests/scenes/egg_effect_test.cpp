// Machine 1's egg column in its scene: every started spin moves the eggs on, a bonus symbol beside an egg
// breaks it for its chips; then the egg-break effect: a big egg drops over a dimmed screen, splits, lets 40
// to 49 coins fly and goes after 3.2 s, taking every touch meanwhile and changing no balance.
#include "scenes/support/machine_windows.h"
#include "scenes/support/scene_stage.h"

#include "DialogModal.h"
#include "Game1.h"

#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"

#include <gtest/gtest.h>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

class EggEffect : public SceneStage {
protected:
    void SetUp() override
    {
        SceneStage::SetUp();
        srand48(17);
        game = open<Game1>();
        clearAudio();
    }

    Game1* game = nullptr;
};

TEST_F(EggEffect, TheEggDropsSplitsAndSpringsItsCoinsThenGoes)
{
    const int64_t chips = DataCenter::sharedCenter()->getChips();
    const std::size_t before = game->getChildrenCount();
    game->migameAddCoins(2500);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"egg_break"});
    ASSERT_EQ(game->getChildrenCount(), before + 1);
    engine::Node* overlay = game->getChildren().back();
    const auto& parts = overlay->getChildren();
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_NE(dynamic_cast<DialogModal*>(parts[0]), nullptr);
    auto* dimmer = dynamic_cast<engine::LayerColor*>(parts[1]);
    ASSERT_NE(dimmer, nullptr);
    EXPECT_EQ(parts[2], game->flyCoinsBatch);
    auto* egg = dynamic_cast<engine::Sprite*>(parts[3]);
    auto* left = dynamic_cast<engine::Sprite*>(parts[4]);
    auto* right = dynamic_cast<engine::Sprite*>(parts[5]);
    ASSERT_TRUE(egg != nullptr && left != nullptr && right != nullptr);
    EXPECT_EQ(egg->getPosition(), engine::Vec2(470.0f, 640.0f + egg->getContentSize().height / 2.0f));
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(left->getAnchorPoint(), engine::Vec2(1.0f, 0.0f));
    EXPECT_EQ(right->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));

    stepSeconds(0.3);
    EXPECT_EQ(dimmer->getOpacity(), 150);
    // The three jumps end on the centre; the halves show and open.
    stepSeconds(0.525 - 0.3 + kDt);
    EXPECT_EQ(egg->getPosition(), engine::Vec2(470.0f, 320.0f));
    EXPECT_FALSE(egg->isVisible());
    EXPECT_TRUE(left->isVisible() && right->isVisible());
    stepSeconds(0.1 + kDt);
    EXPECT_FLOAT_EQ(left->getRotation(), -20.0f);
    EXPECT_FLOAT_EQ(right->getRotation(), 20.0f);
    const std::size_t coins = game->flyCoinsBatch->getChildrenCount();
    EXPECT_GE(coins, 40u);
    EXPECT_LE(coins, 49u);

    stepSeconds(2.6 - 2 * kDt);
    EXPECT_EQ(overlay->getParent(), game);
    stepSeconds(3 * kDt);
    EXPECT_EQ(game->getChildrenCount(), before);
    EXPECT_EQ(DataCenter::sharedCenter()->getChips(), chips);
}

TEST_F(EggEffect, ABonusSymbolBesideAnEggBreaksItForItsChipsAndPlaysTheEffect)
{
    using V = ViewOfGame<Game1>;
    DataCenter* data = DataCenter::sharedCenter();
    // Quiet spins until an egg has dropped in; each one moves the eggs a slot down.
    for (int spin = 0; spin < 40 && game->miGame->getEggs().empty(); ++spin) {
        tapSpinShowing(game, quietWindow());
        ASSERT_TRUE(stepUntil([this] { return game->slotMachine->spinning == 0 && log.contains("onSpinOver"); }, 8.0));
        log.clear();
        stepSeconds(0.1);
    }
    ASSERT_FALSE(game->miGame->getEggs().empty());
    const Egg egg = game->miGame->getEggs().back();
    ASSERT_EQ(egg.slot, 0);

    // The next spin moves it to slot 1, beside row 1, where the bonus symbol lands.
    Rows window = quietWindow();
    window[1][0] = V::bonusId;
    const int64_t chips = data->getChips();
    const int64_t bet = data->getBet(game->betIndex);
    tapSpinShowing(game, window);
    ASSERT_TRUE(stepUntil([this] { return log.contains("onWin"); }, 8.0));
    EXPECT_EQ(data->getChips(), chips - bet + egg.value + game->lastWin);
    EXPECT_TRUE(std::none_of(game->miGame->getEggs().begin(), game->miGame->getEggs().end(),
                             [](const Egg& left) { return left.slot == 1; }));
    ASSERT_TRUE(stepUntil([] { return timesPlayed("egg_break") == 1; }, 1.0));
    EXPECT_NE(game->flyCoinsBatch, nullptr);
}

}  // namespace
