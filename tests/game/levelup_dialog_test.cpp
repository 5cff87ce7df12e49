/*
 * Steps a LevelupDialogEx through its life on a headless stage and checks the reward, the messages
 * to the host, the coin burst and the blocking of taps. LevelUp::startAt sets up a player, open
 * puts the dialog on the layer, and bannerOf and burstOf pick its parts out of its children. The
 * burst is random, so replayBurst predicts it from the same lrand48 generator and seed, which
 * holds while both sides draw in the same order. The tests keep the dialog in a Retained because
 * they go on reading it after it has left its parent.
 */
#include "DialogModal.h"
#include "LevelupDialogEx.h"
#include "game/support/dialog_stage.h"

#include "engine/label.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

constexpr double kDt = 1.0 / 60.0;
// A little more than a frame, for times that come from float sums.
constexpr double kOneFrame = kDt + 1e-3;
constexpr int kSecondsFrames = 60;

// Experience at the start of a level: the end of the level before it.
constexpr const char* kLevel2Xp = "80";
constexpr const char* kLevel37Xp = "1300000";

// What the burst should draw after srand48(seed), read from the generator here in the order the coins take
// their numbers: the count once, then per coin its frame, angle, radius, side, the two sideways reaches,
// the rise, the fall and the duration's fraction.
struct Coin {
    std::string frame;
    Vec2 start;
    Vec2 end;
    double delay = 0;
    double duration = 0;
};

// Reseeds the generator shared by the whole process and leaves it advanced, so a caller has to
// seed again before the dialog draws. Adding, dropping or swapping one lrand48 call shifts the
// numbers of the coins after it.
std::vector<Coin> replayBurst(long seed)
{
    srand48(seed);
    // n is 40 to 49 and the loop makes three coins for each, so a burst has 120 to 147 coins.
    const long n = 40 + lrand48() % 10;
    std::vector<Coin> coins;
    for (long i = 0; i < 3 * n; ++i) {
        Coin coin;
        coin.frame = "fly_coin" + std::to_string(lrand48() % 3) + ".png";
        const double angle = static_cast<double>(lrand48() % 360) * std::numbers::pi / 180.0;
        const double radius = static_cast<double>(lrand48() % 50);
        coin.start = Vec2(static_cast<float>(480 + radius * std::cos(angle)),
                          static_cast<float>(300 + radius * std::sin(angle)));
        const double side = lrand48() % 2 == 0 ? -1 : 1;
        // v builds on u, so the second reach is at least the first: u = 199 with a draw of 9 gives
        // 208, the farthest a coin can end sideways.
        const long u = lrand48() % 200;
        const long v = u + lrand48() % 10;
        // The value is dropped but the draw has to stay, or the fall and the duration would take
        // the wrong numbers.
        lrand48();  // the rise: the top of the arc is not observed
        const long fall = 1000 + lrand48() % 50;
        // The fall counts from the start, not from the top of the arc: a start at y 320 with a
        // draw of 30 ends at 320 - 1030 = -710.
        coin.end = Vec2(static_cast<float>(coin.start.x + side * static_cast<double>(v)),
                        static_cast<float>(coin.start.y - static_cast<double>(fall)));
        // lrand48 stays below 2^31, so the fraction is in [0, 1) and the duration runs from 0.5 s
        // to just under 0.7 s.
        coin.duration = 0.5 + 0.2 * (static_cast<double>(lrand48()) / 2147483648.0);
        coin.delay = 0.01 * static_cast<double>(i);
        coins.push_back(coin);
    }
    return coins;
}

class LevelUp : public testsupport::DialogStage {
protected:
    // A new process whose player has that experience and 5000 chips, on a fresh stage.
    void startAt(const char* xp)
    {
        startWith({{"exp", xp}, {"chips", "5000"}});
        openStage();
        // Messages sent while the stage was set up are dropped, so a test can index the dialog's
        // own messages from 0.
        host.clear();
    }

    LevelupDialogEx* open()
    {
        LevelupDialogEx* dialog = LevelupDialogEx::create();
        layer->addChild(dialog);
        return dialog;
    }

    // Takes the first direct child that is a Sprite, so a sprite placed before the banner would be
    // returned in its stead. Null when there is none.
    static engine::Sprite* bannerOf(const LevelupDialogEx* dialog)
    {
        for (engine::Node* child : dialog->getChildren()) {
            if (auto* banner = dynamic_cast<engine::Sprite*>(child)) {
                return banner;
            }
        }
        return nullptr;
    }

    static engine::SpriteBatchNode* burstOf(const LevelupDialogEx* dialog)
    {
        for (engine::Node* child : dialog->getChildren()) {
            if (auto* batch = dynamic_cast<engine::SpriteBatchNode*>(child)) {
                return batch;
            }
        }
        return nullptr;
    }

    // Frames from now until the condition holds (checked after each frame); empty when it never did.
    static std::optional<int> framesUntil(const std::function<bool()>& condition, int maxFrames)
    {
        // The count starts at 1 since a frame is stepped before the first check; a condition that
        // already holds still costs one frame.
        for (int frames = 1; frames <= maxFrames; ++frames) {
            headless::step();
            if (condition()) {
                return frames;
            }
        }
        return std::nullopt;
    }
};

TEST_F(LevelUp, TheRewardIsLevelTimesFiveHundredPaidOnceAtCreationAndTheBannerShowsTheLevel)
{
    struct Case {
        const char* xp;
        int level;
        int64_t reward;
    };
    // Level 2 pays 2 * 500 = 1000 and leaves 6000 chips; level 37 pays 37 * 500 = 18500 and leaves
    // 23500.
    for (const Case& c : {Case{kLevel2Xp, 2, 1000}, Case{kLevel37Xp, 37, 18500}}) {
        startAt(c.xp);
        DataCenter* data = DataCenter::sharedCenter();
        ASSERT_EQ(data->getLevel(), c.level);
        const engine::Retained<LevelupDialogEx> dialog(open());
        // Checked before a frame has run, so the payment belongs to the creation and not to the
        // animation.
        EXPECT_EQ(data->getChips(), 5000 + c.reward) << "level " << c.level;

        engine::Sprite* banner = bannerOf(dialog.get());
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->getFrameName(), "qv/gfx/img_levelup.png");
        EXPECT_EQ(banner->getPosition(), Vec2(481, 369));
        EXPECT_EQ(banner->getScale(), 3.0f);
        EXPECT_EQ(banner->getOpacity(), 0);
        ASSERT_EQ(banner->getChildrenCount(), 1u);
        auto* label = dynamic_cast<engine::Label*>(banner->getChildren().front());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(c.level));
        EXPECT_EQ(label->getFontName(), "qv/fnt/fnt4.fnt");
        EXPECT_FALSE(label->isEmpty());
        EXPECT_EQ(label->getPosition(), Vec2(120, 169.5f));
        EXPECT_EQ(effectCount("qv/sfx/levelup"), 1u);

        // In 0.5 s the banner lands at full size and opacity, and the coins burst with their sound.
        headless::step(kSecondsFrames / 2 + 1);
        // 31 frames are 0.517 s, one frame past the half second, so a float sum that falls just
        // short does not leave the banner midway.
        EXPECT_EQ(banner->getScale(), 1.0f);
        EXPECT_EQ(banner->getOpacity(), 255);
        EXPECT_NE(burstOf(dialog.get()), nullptr);
        EXPECT_EQ(effectCount("qv/sfx/coins_get1"), 1u);

        headless::step(4 * kSecondsFrames);
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(data->getChips(), 5000 + c.reward) << "level " << c.level;
        EXPECT_EQ(banner->getOpacity(), 0);
        EXPECT_EQ(label->getOpacity(), 0);
        EXPECT_EQ(effectCount("qv/sfx/levelup"), 1u);
        EXPECT_TRUE(onlySavesAndMessagesLogged()) << log.lines().back();
    }
}

TEST_F(LevelUp, TheHostHearsOfTheSaveAndTheScoreAtOnceAndIsAskedForTheAdvertisementAsTheDialogGoes)
{
    startAt(kLevel37Xp);
    const engine::Retained<LevelupDialogEx> dialog(open());
    const auto sent = host.messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name.asString(), "wsp_save_ud");
    // 5000 + 18500: the save goes out after the reward is added, so the host receives the new
    // total.
    EXPECT_EQ(sent[0].params["ud-chips"].asString(), "23500");
    EXPECT_EQ(sent[0].params["ud-exp"].asString(), kLevel37Xp);
    EXPECT_EQ(sent[1].name.asString(), "lb_save_score");
    EXPECT_EQ(sent[1].params.getMemberNames(), std::vector<std::string>{"ud-exp"});
    EXPECT_EQ(sent[1].params["ud-exp"].asString(), kLevel37Xp);

    // Two messages are already there, so a size above 2 marks the third. The limit of 300 frames
    // leaves room beyond the expected 3.8 s, which is 228 frames.
    const std::optional<int> frames = framesUntil([&] { return host.messages().size() > 2; }, 5 * kSecondsFrames);
    ASSERT_TRUE(frames.has_value());
    EXPECT_NEAR(*frames * kDt, 3.8, kOneFrame);
    const auto later = host.messages();
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[2].name.asString(), "showCBADs");
    Json::Value expected(Json::objectValue);
    expected["cb"] = "Level Complete";
    EXPECT_EQ(later[2].params, expected);
    // The dialog leaves in the frame of the request, with everything it held.
    EXPECT_EQ(dialog->getParent(), nullptr);
    headless::step(kSecondsFrames);
    EXPECT_EQ(host.messages().size(), 3u);
}

TEST_F(LevelUp, TheBurstThrowsItsCoinsFromTheDiscAsTheGeneratorDrawsThem)
{
    for (const long seed : {1L, 77L, 20240601L}) {
        startAt(kLevel2Xp);
        const std::vector<Coin> expected = replayBurst(seed);
        ASSERT_GE(expected.size(), 120u);
        ASSERT_LE(expected.size(), 147u);

        // Seeded a second time because the replay used up draws. Between here and the burst
        // nothing but the dialog may call lrand48, or the coins stop matching.
        srand48(seed);
        const engine::Retained<LevelupDialogEx> dialog(open());
        const std::optional<int> dropFrames =
            framesUntil([&] { return burstOf(dialog.get()) != nullptr; }, kSecondsFrames);
        ASSERT_TRUE(dropFrames.has_value());
        EXPECT_NEAR(*dropFrames * kDt, 0.5, kOneFrame);
        engine::SpriteBatchNode* batch = burstOf(dialog.get());
        EXPECT_FALSE(batch->getTexture() == nullptr);
        ASSERT_EQ(batch->getChildrenCount(), expected.size()) << "seed " << seed;

        // Coins leave the batch as they finish, and their end position and scale are read after
        // that, so each one is retained here.
        std::vector<engine::Retained<engine::Sprite>> coins;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            auto* coin = dynamic_cast<engine::Sprite*>(batch->getChildren()[i]);
            ASSERT_NE(coin, nullptr);
            coins.emplace_back(coin);
            const std::string label = "seed " + std::to_string(seed) + ", coin " + std::to_string(i);
            EXPECT_EQ(coin->getFrameName(), expected[i].frame) << label;
            EXPECT_FALSE(coin->isEmpty()) << label;
            EXPECT_NEAR(coin->getPositionX(), expected[i].start.x, 1e-3f) << label;
            EXPECT_NEAR(coin->getPositionY(), expected[i].start.y, 1e-3f) << label;
            EXPECT_LT(coin->getPosition().distance(Vec2(480, 300)), 50.0f) << label;
            EXPECT_FALSE(coin->isVisible()) << label;
            EXPECT_EQ(coin->getScale(), 0.0f) << label;
            EXPECT_EQ(coin->getOpacity(), 180) << label;
            EXPECT_EQ(coin->getBlendFunc(), engine::BlendFunc::ADDITIVE) << label;
        }

        // Frame by frame: when each coin shows and when it is gone, and where it ended.
        std::vector<int> shown(coins.size(), 0);
        // 0 means not yet, which is unambiguous because frame is at least 1 when an entry is
        // written.
        std::vector<int> gone(coins.size(), 0);
        int frame = 0;
        while (dialog->getParent() != nullptr && frame < 4 * kSecondsFrames) {
            headless::step();
            ++frame;
            for (std::size_t i = 0; i < coins.size(); ++i) {
                if (shown[i] == 0 && coins[i]->isVisible()) {
                    shown[i] = frame;
                }
                if (gone[i] == 0 && coins[i]->getParent() == nullptr) {
                    gone[i] = frame;
                }
            }
        }
        const int dialogGone = frame;
        for (std::size_t i = 0; i < coins.size(); ++i) {
            const std::string label = "seed " + std::to_string(seed) + ", coin " + std::to_string(i);
            ASSERT_GT(shown[i], 0) << label;
            ASSERT_GT(gone[i], 0) << label;
            // Coin 0 has no delay and can show in frame 1 at the earliest: 0.0167 s against 0 is
            // still within kOneFrame, about 0.0177 s.
            EXPECT_NEAR(shown[i] * kDt, expected[i].delay, kOneFrame) << label;
            EXPECT_NEAR(gone[i] * kDt, expected[i].delay + expected[i].duration, kOneFrame) << label;
            // The last of 147 coins is out by about 1.46 + 0.7 = 2.16 s, while the dialog stays
            // some 3.3 s after the burst.
            EXPECT_LT(gone[i], dialogGone) << label;
            EXPECT_NEAR(coins[i]->getPositionX(), expected[i].end.x, 1e-2f) << label;
            EXPECT_NEAR(coins[i]->getPositionY(), expected[i].end.y, 1e-2f) << label;
            EXPECT_EQ(coins[i]->getScale(), 1.0f) << label;
        }
        EXPECT_TRUE(onlySavesAndMessagesLogged()) << log.lines().back();
    }
}

TEST_F(LevelUp, NothingOfTheSceneTakesATapUntilTheDialogHasGone)
{
    startAt(kLevel2Xp);
    const engine::Retained<LevelupDialogEx> dialog(open());
    headless::step();
    ASSERT_NE(dynamic_cast<DialogModal*>(dialog->getChildren().front()), nullptr);
    // Together with the frame stepped above, the totals are 7, 121 and 223 frames. The last is
    // just short of the 228 at which the dialog leaves.
    for (const int frames : {6, 114, 102}) {  // at 0.12, 2.02 and 3.72 s
        headless::step(frames);
        ASSERT_EQ(dialog->getParent(), layer);
        tapOn(sceneButton);
        EXPECT_EQ(sceneButtonTaps, 0) << "at " << headless::elapsed();
    }
    headless::step(10);
    ASSERT_EQ(dialog->getParent(), nullptr);
    tapOn(sceneButton);
    // Exactly one tap counts, so the three earlier ones were swallowed and not held back for
    // later.
    EXPECT_EQ(sceneButtonTaps, 1);
}

}  // namespace
