// Machine 1's egg-break effect: a big egg drops over a dimmed screen, splits, lets 40 to 49 coins fly and
// goes after 3.2 s, taking every touch meanwhile and changing no balance.
#include "scene_stage.h"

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

}  // namespace
