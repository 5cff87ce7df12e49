/*
 * Checks a bar that shows part of a sprite in proportion to a percentage. The fixture builds a
 * horizontal bar on a blank texture. Each test then sets a midpoint, a percentage or an action,
 * steps a frame and compares the recorded quad with corners and texture coordinates worked out by
 * hand. Geometry and texture have to be cut by the same share, or the picture would be squeezed
 * instead of uncovered.
 */
#include "engine_test_support.h"

#include "engine/actions_interval.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace {

using enginetest::EngineTest;
using engine::Corners;
using engine::ProgressTimer;
using engine::Sprite;
using engine::Vec2;
namespace headless = engine::headless;

// Corners run bottom left, bottom right, top right, top left. Texture coordinates come in the same
// order, so the function serves both.
void expectCornersNear(const Corners& actual, const Corners& expected, float tolerance = 1e-4f)
{
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "corner " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "corner " << i;
    }
}

// A 200 x 20 bar image; the timer at (661, 593) with anchor (0, 0.5), filling horizontally.
class ProgressTimerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = startScene();
        engine::Texture* texture = engine::TextureCache::getInstance()->addBlankTexture("bar.png", 200, 20);
        timer = ProgressTimer::create(Sprite::createWithTexture(texture));
        timer->setType(ProgressTimer::Type::BAR);
        // With this anchor the bar's left end lies at x 661 and its height reaches 10 units to
        // either side of y 593.
        timer->setAnchorPoint(Vec2(0, 0.5f));
        // The width follows the percentage, while a rate of 0 keeps the full height.
        timer->setBarChangeRate(Vec2(1, 0));
        timer->setPosition(661, 593);
        scene->addChild(timer);
    }

    // Steps a frame before reading, so properties set just before the call show in the result.
    // Running actions move on by that frame too.
    const std::vector<engine::RecordedQuad>& drawn()
    {
        headless::step();
        return headless::renderer().quads();
    }

    engine::Scene* scene = nullptr;
    ProgressTimer* timer = nullptr;
};

TEST_F(ProgressTimerTest, TakesTheSpritesSizeAndClampsItsPercentage)
{
    EXPECT_EQ(timer->getContentSize(), engine::Size(200, 20));
    // A new timer is needed here, because the fixture has already changed the anchor of its own.
    EXPECT_EQ(ProgressTimer::create(Sprite::create())->getAnchorPoint(), Vec2(0.5f, 0.5f));
    for (const auto& [set, kept] : {std::pair{42.5f, 42.5f}, {-5.0f, 0.0f}, {150.0f, 100.0f}, {100.0f, 100.0f}}) {
        timer->setPercentage(set);
        EXPECT_EQ(timer->getPercentage(), kept) << set;
    }
}

TEST_F(ProgressTimerTest, DrawsOnlyTheFilledSpanWithItsCornersAndTextureCut)
{
    struct Case {
        const char* name;
        Vec2 midpoint;
        float percentage;
        float from;
        float to;
    };
    // The span is as wide as the percentage and centred on the midpoint, then shifted to stay
    // inside the bar. 10 % around 0.15 gives 0.10 to 0.20. 40 % around 0 would give -0.20 to 0.20
    // and is moved to 0 to 0.40, keeping its width.
    const Case cases[] = {
        {"experience bar around its midpoint", {0.15f, 0.5f}, 10, 0.10f, 0.20f},
        {"experience bar from its left end", {0.15f, 0.5f}, 30, 0.0f, 0.30f},
        {"experience bar full", {0.15f, 0.5f}, 100, 0.0f, 1.0f},
        {"timer bar", {0, 0.5f}, 40, 0.0f, 0.40f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timer->setMidpoint(c.midpoint);
        timer->setPercentage(c.percentage);
        const auto& quads = drawn();
        ASSERT_EQ(quads.size(), 1u);
        // For 0.10 to 0.20 the edges are 661 + 20 = 681 and 661 + 40 = 701.
        const float left = 661 + 200 * c.from;
        const float right = 661 + 200 * c.to;
        expectCornersNear(quads[0].corners, {Vec2(left, 583), Vec2(right, 583), Vec2(right, 603), Vec2(left, 603)});
        // Texture rows run from the top: the bottom edge is v = 1.
        expectCornersNear(quads[0].texCoords,
                          {Vec2(c.from, 1), Vec2(c.to, 1), Vec2(c.to, 0), Vec2(c.from, 0)});
        EXPECT_EQ(quads[0].textureKey, "bar.png");
    }
}

TEST_F(ProgressTimerTest, AnEmptyBarOrAnEmptySpriteDrawsNothing)
{
    timer->setMidpoint(Vec2(0.15f, 0.5f));
    timer->setPercentage(0);
    EXPECT_TRUE(drawn().empty());

    ProgressTimer* missing = ProgressTimer::create(Sprite::create("qv/gfx/none.png"));
    // Half full, so the missing picture is the reason that nothing is drawn, not the percentage.
    missing->setPercentage(50);
    timer->removeFromParent();
    scene->addChild(missing);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(missing->getContentSize(), engine::Size(0, 0));
}

TEST_F(ProgressTimerTest, TheProgressActionDrivesTheBar)
{
    headless::setFrameDt(1.0f / 64.0f);
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setPercentage(20);
    timer->runAction(engine::ProgressTo::create(1.0f, 100.0f));
    // 80 points over 64 frames are 1.25 a frame, so 31 frames add 38.75 to the starting 20.
    headless::step(31);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 58.75f);
    // The 32nd frame draws the bar at 60 %.
    const auto& quads = drawn();
    EXPECT_FLOAT_EQ(quads.at(0).corners[1].x, 661 + 200 * 0.6f);
    // 31 + 1 + 32 frames make up the full second. The action then ends and is no longer counted as
    // running.
    headless::step(32);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
    EXPECT_EQ(headless::runningActionCount(timer), 0u);
}

// A trimmed frame stored a quarter turn in its sheet: the cut follows the picture, not the texture's axes.
TEST_F(ProgressTimerTest, CutsARotatedTrimmedFrameAlongThePicture)
{
    engine::Texture* sheet = engine::TextureCache::getInstance()->addBlankTexture("sheet.png", 64, 256);
    // Trimming took 20 units off the width, 10 on each side, and the offset of 5 moves the picture
    // right, so it starts at x 15. On the sheet it takes up 16 by 180, because it is stored
    // turned.
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create(sheet, engine::Rect(8, 16, 180, 16), true, Vec2(5, 0), engine::Size(200, 20));
    // The plain sprite is the reference: it is added first, so its uncut quad is recorded first.
    Sprite* whole = Sprite::createWithSpriteFrame(frame);
    ProgressTimer* rotated = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    for (engine::Node* node : {static_cast<engine::Node*>(whole), static_cast<engine::Node*>(rotated)}) {
        // With the anchor and position at the origin, local and world coordinates are the same.
        node->setAnchorPoint(Vec2::ZERO);
        scene->addChild(node);
    }
    timer->removeFromParent();
    rotated->setMidpoint(Vec2(0, 0.5f));
    rotated->setBarChangeRate(Vec2(1, 0));
    rotated->setPercentage(60);
    const auto& quads = drawn();
    ASSERT_EQ(quads.size(), 2u);
    const Corners& full = quads[0].corners;
    const Corners& fullUv = quads[0].texCoords;
    // The trimmed picture spans x 15 to 195; 60 % of the bar ends at x 120, 105/180 of the picture.
    const float f = 105.0f / 180.0f;
    // Interpolates both texture coordinates between two corners of the picture. On a turned frame
    // the bottom edge runs along v, so cutting u alone would take off the wrong side.
    auto along = [f](const Vec2& from, const Vec2& to) { return from + (to - from) * f; };
    expectCornersNear(quads[1].corners, {full[0], Vec2(120, full[1].y), Vec2(120, full[2].y), full[3]});
    expectCornersNear(quads[1].texCoords,
                      {fullUv[0], along(fullUv[0], fullUv[1]), along(fullUv[3], fullUv[2]), fullUv[3]});
}

TEST_F(ProgressTimerTest, DrawsWithTheSpritesTintAndBothOpacities)
{
    timer->setPercentage(50);
    timer->getSprite()->setColor(engine::Color3B(255, 128, 0));
    timer->getSprite()->setOpacity(200);
    timer->setOpacity(128);
    // The opacities multiply: 200 * 128 / 255 is about 100.4, kept as 100.
    EXPECT_EQ(drawn().at(0).color, engine::Color4B(255, 128, 0, 100));
}

}  // namespace
