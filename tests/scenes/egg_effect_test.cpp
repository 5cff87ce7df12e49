// Machine 1's egg column in its scene: every started spin moves the eggs on, a bonus symbol beside an egg
// breaks it for its chips; then the egg-break effect: a big egg drops over a dimmed screen, splits, lets 40
// to 49 coins fly and goes after 3.2 s, taking every touch meanwhile and changing no balance.
#include "scenes/support/machine_windows.h"
#include "scenes/support/scene_stage.h"

#include "DialogModal.h"
#include "Game1.h"
#include "game/support/bonus_stage.h"

#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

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

// One coin of the fountain as the seed gives it, in the order of the draws.
struct FountainCoin {
    std::string frame;
    engine::Vec2 start;
    engine::Vec2 end;
    float duration;
};

std::vector<FountainCoin> replayFountain(long seed)
{
    testsupport::DrawReplay replay(seed);
    std::vector<FountainCoin> coins(static_cast<std::size_t>(40 + replay.next(10)));
    for (FountainCoin& coin : coins) {
        coin.frame = "fly_coin" + std::to_string(replay.next(3)) + ".png";
        const double angle = static_cast<double>(replay.next(360)) * std::numbers::pi / 180.0;
        const double distance = static_cast<double>(replay.next(50));
        coin.start = {static_cast<float>(480.0 + distance * std::cos(angle)),
                      static_cast<float>(300.0 + distance * std::sin(angle))};
        const long side = replay.next() % 2 == 1 ? 1 : -1;
        const long reach = side * replay.next(300);
        const long drift = side * (std::labs(reach) + replay.next(10));
        replay.next(50);
        const long fall = -(1000 + replay.next(50));
        coin.end = coin.start + engine::Vec2(static_cast<float>(drift), static_cast<float>(fall));
        coin.duration = static_cast<float>(0.125 + 0.2 * static_cast<double>(replay.next()) / 2147483648.0);
    }
    return coins;
}

TEST_F(EggEffect, TheFountainsCoinsFollowTheDrawsOfTheSeed)
{
    game->migameAddCoins(2500);
    for (const long seed : {5L, 23L, 91L}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        game->flyCoinsBatch->removeAllChildren();
        const std::vector<FountainCoin> expected = replayFountain(seed);
        game->_flyCoins();
        const auto& sprites = game->flyCoinsBatch->getChildren();
        ASSERT_EQ(sprites.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            auto* coin = static_cast<engine::Sprite*>(sprites[i]);
            EXPECT_EQ(coin->getFrameName(), expected[i].frame) << "coin " << i;
            EXPECT_NEAR(coin->getPosition().x, expected[i].start.x, 1e-3f) << "coin " << i;
            EXPECT_NEAR(coin->getPosition().y, expected[i].start.y, 1e-3f) << "coin " << i;
            EXPECT_EQ(coin->getBlendFunc(), engine::BlendFunc::ADDITIVE);
        }
        // The first coin leaves at once, and fades where its path ends, below the screen, after its time.
        engine::Node* first = sprites.front();
        int frames = 0;
        while (first->getOpacity() == 255 && frames < 60) {
            headless::step();
            ++frames;
        }
        EXPECT_NEAR(static_cast<float>(frames) * kDt, expected.front().duration, 1.5f * kDt);
        EXPECT_NEAR(first->getPosition().x, expected.front().end.x, 1e-2f);
        EXPECT_NEAR(first->getPosition().y, expected.front().end.y, 1e-2f);
    }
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
