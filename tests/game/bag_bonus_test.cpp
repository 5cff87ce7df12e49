/*
 * Plays the bag-picking bonus scene in a headless engine, tapping at screen positions and stepping
 * frames, and checks layout, prizes, sounds, animation and the final payment. The prizes are
 * random, so the tests pick a seed and repeat the draws with the same rules the game must follow.
 * start() pushes the scene on top of the one the base fixture provides, and time passes only when
 * a test steps it, so delays can be measured to within a frame.
 */
#include "Bonus2.h"
#include "CongratDialog.h"
#include "DialogModal.h"
#include "game/support/bonus_stage.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/director.h"
#include "engine/menu_item.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

// Centre of a bag, with columns 0 to 4 and rows 0 to 2: column 4, row 2 gives 155 + 648 = 803 and
// 146 + 320 = 466. These whole numbers are exact as floats, so positions can be compared with ==.
Vec2 bagPlace(int column, int row)
{
    return {155.0f + 162.0f * static_cast<float>(column), 146.0f + 160.0f * static_cast<float>(row)};
}

// One pick's prize as the game must draw it: a tier out of 100, and for the two upper tiers a multiple.
int64_t replayPrize(testsupport::DrawReplay& replay, int64_t bet)
{
    // The number of draws matters as much as their values: a plain prize uses one draw, the upper
    // tiers use two. A draw too many or too few here would shift each later pick away from the
    // game's.
    const long tier = replay.next(100);
    // Tiers 0 to 4 pay 2 to 6 bets, 5 to 14 pay 1 or 2, and the other 85 of 100 pay the bet
    // itself.
    if (tier < 5) {
        return bet * (2 + replay.next(5));
    }
    if (tier < 15) {
        return bet * (1 + replay.next(2));
    }
    return bet;
}

// The multiple of the bet the first pick draws right after srand48, 0 for the plain tier, as the predicate
// of a seed search.
int firstMultiple()
{
    const long tier = lrand48() % 100;
    if (tier < 5) {
        return static_cast<int>(2 + lrand48() % 5);
    }
    if (tier < 15) {
        return static_cast<int>(1 + lrand48() % 2);
    }
    // Kept apart from the 1 of the middle tier, although both pay one bet, so that a seed can be
    // searched for each.
    return 0;
}

// Takes the running total and not the single prize: 99 still gets the first jingle, 100 to 499 the
// second, and 500 or more the third.
std::string jingleFor(int64_t total)
{
    if (total < 100) {
        return "qv/sfx/coins_get31";
    }
    return total <= 499 ? "qv/sfx/coins_get32" : "qv/sfx/coins_get3";
}

class BagBonus : public testsupport::BonusStage {
protected:
    // The bet index selects the bet through DataCenter. The layer is looked up inside the scene
    // once that has been pushed.
    void start(int betIndex)
    {
        scene = Bonus2::scene(betIndex);
        push(scene);
        game = find<Bonus2>(scene);
    }

    // Returns null when no hit area has exactly this position.
    engine::MenuItem* itemAt(const Vec2& place) const
    {
        for (engine::MenuItem* item : findAll<engine::MenuItem>(game)) {
            if (item->getPosition() == place) {
                return item;
            }
        }
        return nullptr;
    }

    // Looks at direct children only, so the prize labels inside the coins are not mistaken for the
    // total.
    CCBMFontEx* totalLabel() const
    {
        for (engine::Node* child : game->getChildren()) {
            if (auto* label = dynamic_cast<CCBMFontEx*>(child)) {
                return label;
            }
        }
        return nullptr;
    }

    // The coins on the layer, in the order of the picks.
    std::vector<engine::Node*> coins() const { return showing(game, "qv/gfx/img_bonus2_coin.png"); }

    engine::Scene* scene = nullptr;
    // A plain pointer into the scene. A test that uses it after the scene was popped has to hold
    // the layer itself.
    Bonus2* game = nullptr;
};

TEST_F(BagBonus, LaysOutFifteenBagsEachWithItsOwnHitArea)
{
    start(3);
    for (const auto& [image, at] : {std::pair<const char*, Vec2>{"qv/gfx/img_bonus2_bg.png", {480, 320}},
                                    {"qv/gfx/img_bonus2_desc.png", {498, 592.5f}},
                                    {"qv/gfx/img_bonus2_winbg.png", {484, 21.5f}}}) {
        const std::vector<engine::Node*> shown = showing(game, image);
        ASSERT_EQ(shown.size(), 1u) << image;
        EXPECT_EQ(shown.front()->getPosition(), at) << image;
    }
    auto* batch = find<engine::SpriteBatchNode>(game);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->getChildrenCount(), 15u);
    const std::vector<engine::MenuItem*> items = findAll<engine::MenuItem>(game);
    ASSERT_EQ(items.size(), 15u);
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Bags and hit areas are both ordered column by column, so column 2, row 1 is number 7
            // in either list.
            const std::size_t k = static_cast<std::size_t>(column * 3 + row);
            auto* bag = static_cast<engine::Sprite*>(batch->getChildren()[k]);
            EXPECT_EQ(bag->getPosition(), bagPlace(column, row));
            EXPECT_EQ(bag->getContentSize(), engine::Size(140, 150));
            EXPECT_EQ(items[k]->getPosition(), bagPlace(column, row));
            EXPECT_EQ(items[k]->getContentSize(), bag->getContentSize());
            EXPECT_EQ(items[k]->getUserObject(), bag) << "the hit area holds its bag";
        }
    }
    ASSERT_NE(totalLabel(), nullptr);
    EXPECT_EQ(totalLabel()->getString(), "$0");
    EXPECT_EQ(totalLabel()->getFontName(), "qv/fnt/fnt12.fnt");
    EXPECT_EQ(totalLabel()->getPosition(), Vec2(484, 21.5f));
    EXPECT_EQ(game->getPicksLeft(), 3);
    EXPECT_EQ(gameLogLines(), std::vector<std::string>());
}

// Every prize tier, on the first pick, at every bet index: the prizes are replayed from the seed.
TEST_F(BagBonus, PaysThreePicksOfTheBetAndAnnouncesTheSumOnce)
{
    std::vector<long> tierSeeds;
    // 0 stands for the plain tier. The multiples 2 to 6 include the top tier's full range, and 1
    // can only come from the middle one.
    for (const int multiple : {0, 1, 2, 3, 4, 5, 6}) {
        tierSeeds.push_back(testsupport::findSeed([multiple] { return firstMultiple() == multiple; }));
    }
    // b x 2 comes from both upper tiers.
    tierSeeds.push_back(testsupport::findSeed([] {
        const long tier = lrand48() % 100;
        return tier >= 5 && tier < 15 && lrand48() % 2 == 1;
    }));
    // What each seed's first pick pays, in bets.
    const int firstMultiples[] = {1, 1, 2, 3, 4, 5, 6, 2};
    for (int betIndex = 0; betIndex < 12; ++betIndex) {
        // Twelve bets share eight seeds: indexes 8 to 11 use the first four again, so each seed is
        // played at least once.
        const std::size_t tier = static_cast<std::size_t>(betIndex) % tierSeeds.size();
        SCOPED_TRACE("bet index " + std::to_string(betIndex) + ", seed " + std::to_string(tierSeeds[tier]));
        // Each round gets a fresh stage, so chips, saves and recorded sounds start over. The
        // matching TearDown ends the round.
        SetUp();
        const int64_t bet = DataCenter::sharedCenter()->getBet(betIndex);
        const int64_t chipsBefore = chips();
        // Made before the scene starts and asked once per pick, in pick order, so that it walks
        // through the same draws as the game.
        testsupport::DrawReplay replay(tierSeeds[tier]);
        start(betIndex);

        int64_t total = 0;
        std::vector<std::string> sounds;
        const Vec2 picks[] = {bagPlace(4, 2), bagPlace(0, 0), bagPlace(2, 1)};
        for (std::size_t pick = 0; pick < 3; ++pick) {
            const int64_t prize = replayPrize(replay, bet);
            if (pick == 0) {
                EXPECT_EQ(prize, bet * firstMultiples[tier]);
            }
            total += prize;
            headless::tap(picks[pick]);
            sounds.insert(sounds.end(), {"qv/sfx/button", jingleFor(total)});
            ASSERT_EQ(coins().size(), pick + 1);
            engine::Node* coin = coins().back();
            EXPECT_EQ(coin->getPosition(), picks[pick]);
            auto* prizeLabel = find<CCBMFontEx>(coin);
            ASSERT_NE(prizeLabel, nullptr);
            EXPECT_EQ(prizeLabel->getCurrent(), prize);
            EXPECT_EQ(prizeLabel->getString().front(), '$');
            EXPECT_EQ(prizeLabel->getPosition(), Vec2(55, 130));
            EXPECT_EQ(totalLabel()->getTarget(), total);
            EXPECT_EQ(game->getTotal(), total);
            // 0.125 s is shorter than a bag's 0.2 s burst, so the picks overlap. No time passes
            // after the third pick, so the 0.4 s below is measured from that tap.
            if (pick < 2) {
                stepSeconds(0.125);
            }
        }
        EXPECT_EQ(chips(), chipsBefore) << "nothing is paid before the last coin is up";
        EXPECT_NEAR(secondsUntil([&] { return chips() != chipsBefore; }, 2.0), 0.4, kDt)
            << "paid when the last coin has popped up";
        EXPECT_EQ(chips(), chipsBefore + total);
        EXPECT_EQ(saves(), 1u);
        sounds.insert(sounds.end(), {"qv/sfx/congrats", "qv/sfx/coins_get2"});
        EXPECT_EQ(effectsPlayed(), sounds);
        const std::vector<CongratDialog*> banners = findAll<CongratDialog>(game);
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(find<CCBMFontEx>(banners.front())->getCurrent(), total);

        // Counted from the payment: the scene leaves the stack 3 s after the chips were added.
        EXPECT_NEAR(secondsUntil([] { return headless::sceneStackDepth() == 1; }, 5.0), 3.0, kDt);
        headless::step();
        EXPECT_EQ(headless::runningScene(), below);
        // The scene below was entered once at first and a second time when the bonus uncovered it.
        EXPECT_EQ(below->entries, 2);
        EXPECT_EQ(chips(), chipsBefore + total);
        EXPECT_EQ(saves(), 1u);
        TearDown();
    }
}

TEST_F(BagBonus, ThreeSmallestPrizesAtTheSmallestBetSoundByTheGrowingSum)
{
    const long seed = testsupport::findSeed([] {
        for (int pick = 0; pick < 3; ++pick) {
            // Any draw under 15 would be an upper tier. Three plain picks use one draw each, so
            // three draws cover the whole game.
            if (lrand48() % 100 < 15) {
                return false;
            }
        }
        return true;
    });
    srand48(seed);
    start(0);
    for (const Vec2& place : {bagPlace(0, 0), bagPlace(1, 0), bagPlace(2, 0)}) {
        headless::tap(place);
    }
    stepSeconds(0.5);
    // Three prizes of 50. The running totals 50, 100 and 150 explain the jingles: the first is
    // under 100, the other two are not.
    EXPECT_EQ(game->getTotal(), 150);
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"qv/sfx/button", "qv/sfx/coins_get31", "qv/sfx/button", "qv/sfx/coins_get32",
                                        "qv/sfx/button", "qv/sfx/coins_get32", "qv/sfx/congrats",
                                        "qv/sfx/coins_get2"}));
}

TEST_F(BagBonus, APickedBagBurstsAndItsCoinPopsUp)
{
    start(0);
    engine::MenuItem* item = itemAt(bagPlace(1, 1));
    ASSERT_NE(item, nullptr);
    auto* bag = static_cast<engine::Sprite*>(item->getUserObject());
    // Remembered now, because the bag has no parent any more once it has burst.
    engine::Node* batch = bag->getParent();
    headless::tap(bagPlace(1, 1));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(bag->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    engine::Node* coin = coins().front();
    EXPECT_FALSE(coin->isVisible());
    // Eight frames make 0.125 s, which is 0.625 of the burst: the scale is 1 + 2 x 0.625 = 2.25
    // and the opacity 255 x 0.375, about 95.
    headless::step(8);
    EXPECT_NEAR(bag->getScale(), 1.0f + 2.0f * 0.625f, 1e-3f) << "at 0.125 s of 0.2 s";
    EXPECT_NEAR(bag->getOpacity(), 95, 1);
    // Thirteen frames in all, about 0.203 s, just past the end of the burst. The bag can still be
    // queried because its hit area holds on to it.
    headless::step(5);
    EXPECT_EQ(bag->getParent(), nullptr) << "gone after 0.2 s";
    EXPECT_EQ(batch->getChildrenCount(), 14u);
    EXPECT_TRUE(coin->isVisible());
    float largest = 0.0f;
    // Sampled frame by frame, since the coin overshoots and then settles back to its normal size.
    for (int frame = 0; frame < 20; ++frame) {
        headless::step();
        largest = std::max(largest, coin->getScale());
    }
    EXPECT_NEAR(largest, 1.1f, 0.016f) << "it grows to 1.1 in 0.1 s";
    EXPECT_EQ(coin->getScale(), 1.0f);
}

// Settled once: a bag is picked once, no fourth, and the result is paid and popped once.
TEST_F(BagBonus, NothingCountsTwiceOnceABagIsOpened)
{
    // An extra scene under the bonus, so that a second pop would take this one away and show in
    // the stack depth.
    testsupport::EnterCountingScene* machine = testsupport::EnterCountingScene::create();
    engine::Director::getInstance()->pushScene(machine);
    headless::step();
    testsupport::DrawReplay replay(77);
    start(2);
    // Keeps the layer alive after its scene is popped, because _end is called on it once more at
    // the end.
    engine::Retained<Bonus2> kept(game);
    const int64_t chipsBefore = chips();
    int64_t total = 0;
    for (int pick = 0; pick < 3; ++pick) {
        total += replayPrize(replay, 300);
    }

    headless::tap(bagPlace(0, 0));
    headless::tap(bagPlace(0, 0));
    // Calls the handler directly, past the disabled hit area, so the layer's own check has to
    // reject the pick.
    game->menuTap(itemAt(bagPlace(0, 0)));
    EXPECT_EQ(game->getPicksLeft(), 2);
    EXPECT_EQ(coins().size(), 1u);
    headless::tap(bagPlace(1, 0));
    headless::tap(bagPlace(2, 0));
    // The fourth tap comes in the same frame as the third pick.
    headless::tap(bagPlace(3, 0));
    game->menuTap(itemAt(bagPlace(4, 0)));
    EXPECT_EQ(game->getPicksLeft(), 0);
    EXPECT_EQ(coins().size(), 3u);
    EXPECT_TRUE(itemAt(bagPlace(3, 0))->isEnabled()) << "the fourth bag stays shut";
    // Two sounds for each of the three picks and none for the refused taps.
    EXPECT_EQ(effectsPlayed().size(), 6u);

    // Half of the 0.4 s before the payment, so the next tap falls between the last pick and the
    // settlement.
    stepSeconds(0.2);
    headless::tap(bagPlace(4, 2));
    EXPECT_EQ(game->getPicksLeft(), 0);
    secondsUntil([&] { return chips() != chipsBefore; }, 1.0);
    EXPECT_EQ(chips(), chipsBefore + total);
    EXPECT_EQ(game->getTotal(), total);
    stepSeconds(1.0);
    headless::tap(bagPlace(4, 1));
    // The result is already paid here. A second call may not pay, save or show another banner.
    game->_go2Game();
    EXPECT_EQ(chips(), chipsBefore + total);
    EXPECT_EQ(saves(), 1u);
    EXPECT_EQ(findAll<CongratDialog>(game).size(), 1u);

    secondsUntil([] { return headless::sceneStackDepth() == 2; }, 5.0);
    headless::step();
    game->_end(0.0f);
    // Gives a wrongly queued second pop the frames it would need to take effect.
    headless::step(10);
    EXPECT_EQ(headless::sceneStackDepth(), 2u) << "popped once";
    EXPECT_EQ(headless::runningScene(), machine);
    EXPECT_EQ(machine->entries, 2);
}

TEST_F(BagBonus, EveryResourceLoadsWithoutALogLine)
{
    start(11);
    for (const Vec2& place : {bagPlace(0, 0), bagPlace(1, 0), bagPlace(2, 0)}) {
        headless::tap(place);
    }
    // Long enough for the payment at about 0.4 s and the 3 s until the scene closes, so the
    // resources of the banner are loaded too.
    stepSeconds(4.0);
    EXPECT_EQ(gameLogLines(), std::vector<std::string>{"pcs count:1"}) << "only the money rain's own line";
}

}  // namespace
