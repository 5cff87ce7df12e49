// The replacer counters of machines 5 and 6: they show the stored tokens at once, glow once on a rise,
// drop without a glow when a spin spends a token of each kind, and fill from the pieces that fly in.
#include "scenes/support/machine_windows.h"
#include "scenes/support/scene_stage.h"

#include "Game5.h"
#include "Game6.h"
#include "Replcacer.h"
#include "slots/FlyTargets.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

// Opens machines 5 and 6 with a chosen number of stored tokens and follows the two counters
// through opening, spending and collecting. A counter's number is read from its label, and its
// glow is looked up by tag, so a glow counts as running for as long as that child exists. The last
// fixture drives a single counter without any scene.
template <class Game>
class Replacers : public SceneStage {
protected:
    Game* openWith(int64_t wild, int64_t middle)
    {
        startPlayer({.puzzleWild = wild, .puzzleMiddle = middle});
        srand48(9);
        Game* game = open<Game>();
        clearAudio();
        return game;
    }

    static int64_t shown(const Replcacer* counter) { return counter->label->getCurrent(); }
    static bool glowing(const Replcacer* counter) { return counter->getChildByTag(Replcacer::kGlowTag) != nullptr; }
};
using ReplacerGames = ::testing::Types<Game5, Game6>;
TYPED_TEST_SUITE(Replacers, ReplacerGames);

TYPED_TEST(Replacers, TheCountersShowTheStoredTokensAtTheLeftEdgeAndARiseGlows)
{
    auto* game = this->openWith(3, 0);
    EXPECT_EQ(game->wildReplacer->getPosition(), engine::Vec2(65.0f, 404.5f));
    EXPECT_EQ(game->middleReplacer->getPosition(), kReplacerMiddleTarget);
    EXPECT_EQ(game->wildReplacer->getFrameName(), "qv/gfx/img_replacer_type0.png");
    EXPECT_EQ(game->middleReplacer->getFrameName(), "qv/gfx/img_replacer_type1.png");
    const engine::Size size = game->wildReplacer->getContentSize();
    EXPECT_EQ(game->wildReplacer->badge->getPosition(), engine::Vec2(size.width, size.height));
    EXPECT_EQ(this->shown(game->wildReplacer), 3);
    EXPECT_EQ(this->shown(game->middleReplacer), 0);
    // Opening with 3 tokens counts as a rise and glows; opening with 0 changes nothing and stays
    // dark.
    EXPECT_TRUE(this->glowing(game->wildReplacer));
    EXPECT_FALSE(this->glowing(game->middleReplacer));
    // The glow lasts half a second, and the extra frame lets its removal happen.
    stepSeconds(0.5 + kDt);
    EXPECT_FALSE(this->glowing(game->wildReplacer));

    // A number over a thousand shows that the drawn text has a thousands separator. The labels are
    // recorded while drawing, hence the single step.
    game = this->openWith(1234, 0);
    headless::step();
    std::vector<std::string> texts;
    for (const engine::RecordedLabel& label : headless::renderer().labels()) {
        texts.push_back(label.text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1,234"), texts.end());
}

TYPED_TEST(Replacers, ASpinThatSpendsATokenOfEachKindLowersBothWithoutAGlow)
{
    struct Case {
        int64_t wild, middle;
        int64_t wildAfter, middleAfter;
    };
    // In {1, 0} the wild token is spent although there is no middle one, and the middle counter
    // stays at 0 instead of going below it.
    const Case cases[] = {{2, 2, 1, 1}, {0, 0, 0, 0}, {1, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wild) + " wild, " + std::to_string(c.middle) + " middle");
        auto* game = this->openWith(c.wild, c.middle);
        // Lets the glow from opening run out, so that a glow seen after the spin could only come
        // from the spin.
        stepSeconds(0.6);
        tapSpinShowing(game, quietWindow());
        EXPECT_EQ(this->shown(game->wildReplacer), c.wildAfter);
        EXPECT_EQ(this->shown(game->middleReplacer), c.middleAfter);
        EXPECT_FALSE(this->glowing(game->wildReplacer));
        EXPECT_FALSE(this->glowing(game->middleReplacer));
    }
}

TYPED_TEST(Replacers, PiecesFlyIntoTheirCountersMiddleFirstAndTheFirstLandingShowsTheFinalCounts)
{
    using V = ViewOfGame<TypeParam>;
    auto* game = this->openWith(0, 0);
    Rows window = quietWindow();
    window[0][2] = V::puzzleWildPieceId;
    window[2][4] = V::puzzleWildPieceId;
    window[1][3] = V::puzzleMiddlePieceId;
    tapSpinShowing(game, window);
    // The third sound comes while the pieces are still in the air, as the counter still at 0 below
    // shows.
    ASSERT_TRUE(stepUntil([] { return timesPlayed("pu_charged") == 3; }, 8.0));
    // The flying pieces, in the order they were reported.
    std::vector<std::string> flying;
    for (engine::Sprite* sprite : childrenOf<engine::Sprite>(game)) {
        // The counters use the same pictures as the pieces, so they are left out by pointer. What
        // remains is one middle piece ahead of two wild ones, although a wild cell stands in the
        // top row.
        if (sprite != game->wildReplacer && sprite != game->middleReplacer &&
            sprite->getFrameName().find("img_replacer_type") != std::string::npos) {
            flying.push_back(sprite->getFrameName());
        }
    }
    EXPECT_EQ(flying, (std::vector<std::string>{"qv/gfx/img_replacer_type1.png", "qv/gfx/img_replacer_type0.png",
                                                "qv/gfx/img_replacer_type0.png"}));
    EXPECT_EQ(this->shown(game->wildReplacer), 0);
    // By now the first piece has landed. Both counters already show their final numbers, 2 and 1,
    // instead of counting piece by piece.
    stepSeconds(0.5 + kDt);
    EXPECT_EQ(this->shown(game->wildReplacer), 2);
    EXPECT_EQ(this->shown(game->middleReplacer), 1);
    EXPECT_TRUE(this->glowing(game->wildReplacer));
    EXPECT_TRUE(this->glowing(game->middleReplacer));
    EXPECT_EQ(DataCenter::sharedCenter()->getPuzzleWild(), 2);
}

class ReplcacerCounter : public SceneStage {};

TEST_F(ReplcacerCounter, ARiseDuringAGlowReplacesItAndAFallDoesNotGlow)
{
    Replcacer* counter = Replcacer::create(Replcacer::kWildType);
    // The counter has no parent here, so the test holds its own reference until the release below.
    counter->retain();
    counter->update2Value(2);
    engine::Node* first = counter->getChildByTag(Replcacer::kGlowTag);
    ASSERT_NE(first, nullptr);
    counter->update2Value(5);
    engine::Node* second = counter->getChildByTag(Replcacer::kGlowTag);
    // The second rise must put a new glow in place of the running one, not keep the old or stack
    // two.
    EXPECT_NE(second, first);
    EXPECT_EQ(childrenTagged(counter, Replcacer::kGlowTag), 1u);
    // Taken away by hand, so that a glow found after the fall to 4 or the repeated 4 would have to
    // be a new one.
    counter->removeChildByTag(Replcacer::kGlowTag);
    counter->update2Value(4);
    counter->update2Value(4);
    EXPECT_EQ(counter->getChildByTag(Replcacer::kGlowTag), nullptr);
    EXPECT_EQ(counter->label->getCurrent(), 4);
    counter->release();
    EXPECT_EQ(resourceErrors(log.lines()), std::vector<std::string>());
}

}  // namespace
