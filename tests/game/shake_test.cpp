/*
 * Checks the shake action and the random range function against offsets computed independently
 * from the same generator. expectedOffsets() draws the numbers a shake should draw and then seeds
 * the generator again, so the action run next repeats them; any other lrand48() call in between
 * would shift the sequence. The fixture places one node at kStart and fixes the frame time at 1/64
 * second, which turns durations into whole frame counts, for example 0.5 s into 32 frames. Besides
 * the offsets, the tests check that the node returns to where the shake began, however the action
 * ends.
 */
#include "game/support/game_fixture.h"
#include "utils/comp/CCShake.h"

#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

constexpr long kSeed = 20240611;
const Vec2 kStart(100, 50);

// The offsets a shake must take, drawn here from the seed: two draws a frame, x first, each
// -strength + 2 strength * draw / 2^31.
std::vector<Vec2> expectedOffsets(int frames, float strengthX, float strengthY)
{
    srand48(kSeed);
    std::vector<Vec2> offsets;
    for (int i = 0; i < frames; ++i) {
        // lrand48() returns 0 to 2^31 - 1, so the fraction stays below 1. With strength 4, a draw
        // of 0 gives -4 and a draw of 2^30 gives 0. The x draw must stay ahead of the y draw, or
        // the axes swap their numbers.
        const double x = -strengthX + 2.0 * strengthX * (static_cast<double>(lrand48()) / 2147483648.0);
        const double y = -strengthY + 2.0 * strengthY * (static_cast<double>(lrand48()) / 2147483648.0);
        offsets.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    srand48(kSeed);
    return offsets;
}

class Shake : public testsupport::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // 1/64 is exact in binary floating point, so 32 frames add up to exactly 0.5 and the last
        // frame does not slip by one through rounding.
        headless::setFrameDt(1.0f / 64.0f);
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        target.reset(engine::Node::create());
        target->setPosition(kStart);
        scene->addChild(target.get());
        headless::step();
    }

    // Holds its own reference, so the position can still be read after the node has been removed
    // from the scene.
    engine::Retained<engine::Node> target;
};

TEST_F(Shake, EveryFrameJumpsToAFreshOffsetFromTheStartAndTheEndPutsTheTargetBack)
{
    // Half a second: 32 frames, each with its own update.
    const std::vector<Vec2> offsets = expectedOffsets(32, 4.0f, 2.0f);
    target->runAction(CCShake::create(0.5f, 4.0f, 2.0f));
    EXPECT_EQ(target->getPosition(), kStart);
    // Stops one short of 32: in the last frame the action finishes and restores the position, so
    // no offset can be seen there.
    for (int frame = 0; frame < 31; ++frame) {
        headless::step();
        const Vec2 offset = target->getPosition() - kStart;
        EXPECT_NEAR(offset.x, offsets[frame].x, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(offset.y, offsets[frame].y, 1e-4f) << "frame " << frame;
        EXPECT_LE(std::abs(offset.x), 4.0f);
        EXPECT_LE(std::abs(offset.y), 2.0f);
    }
    headless::step();
    EXPECT_EQ(target->getPosition(), kStart);
    EXPECT_EQ(headless::runningActionCount(target.get()), 0u);
}

TEST_F(Shake, OneStrengthShakesBothAxesAlike)
{
    const std::vector<Vec2> offsets = expectedOffsets(1, 3.0f, 3.0f);
    target->runAction(CCShake::create(3.0f, 3.0f));
    headless::step();
    EXPECT_NEAR(target->getPositionX() - kStart.x, offsets[0].x, 1e-4f);
    EXPECT_NEAR(target->getPositionY() - kStart.y, offsets[0].y, 1e-4f);
}

TEST_F(Shake, StrengthZeroLeavesTheTargetStill)
{
    target->runAction(CCShake::create(0.5f, 0.0f));
    // Runs 8 frames beyond the 32 of the shake, so the end of the action is covered as well.
    for (int frame = 0; frame < 40; ++frame) {
        headless::step();
        EXPECT_EQ(target->getPosition(), kStart) << "frame " << frame;
    }
}

TEST_F(Shake, StoppedEarlyTheTargetIsBackOnItsStart)
{
    engine::Action* shake = target->runAction(CCShake::create(3.0f, 5.0f));
    headless::step(10);
    // Makes sure the node really is displaced; otherwise the check after the stop would pass
    // without any restoring.
    ASSERT_NE(target->getPosition(), kStart);
    target->stopAction(shake);
    EXPECT_EQ(target->getPosition(), kStart);

    target->runAction(CCShake::create(3.0f, 5.0f));
    headless::step(10);
    target->stopAllActions();
    EXPECT_EQ(target->getPosition(), kStart);

    // Removal with cleanup stops it too.
    target->runAction(CCShake::create(3.0f, 5.0f));
    headless::step(10);
    target->removeFromParentAndCleanup(true);
    EXPECT_EQ(target->getPosition(), kStart);
}

TEST_F(Shake, ATargetMovedByAnotherActionMeanwhileEndsWhereTheShakeFoundIt)
{
    target->runAction(CCShake::create(1.0f, 5.0f));
    // The frames add up to the shake's one second: 8 before the move, 16 during it, 1 after it and
    // 39 to the end make 64.
    headless::step(8);
    target->runAction(engine::MoveTo::create(0.25f, {300, 300}));
    headless::step(16);
    EXPECT_EQ(target->getPosition(), Vec2(300, 300)) << "the move, run later, writes last";
    headless::step();
    // 1.4143 is just above the square root of 2. With both axes at 5 the offset is about 7.07
    // long, the farthest corner of the square.
    EXPECT_LE((target->getPosition() - kStart).length(), 5.0f * 1.4143f) << "the shake keeps to its own start";
    headless::step(39);
    EXPECT_EQ(headless::runningActionCount(target.get()), 0u);
    EXPECT_EQ(target->getPosition(), kStart);
}

TEST_F(Shake, InASequenceTheStartIsWhereTheTargetIsWhenTheShakeBegins)
{
    const Vec2 moved(200, 200);
    target->runAction(engine::Sequence::create(engine::MoveTo::create(0.25f, moved), CCShake::create(0.5f, 3.0f)));
    // After 15 of the move's 16 frames x is 193.75, so the shake cannot have begun yet.
    headless::step(15);
    EXPECT_LT(target->getPositionX(), moved.x);
    // The move ends in frame 16, and the shake takes its first step in the same frame.
    for (int frame = 0; frame < 32; ++frame) {
        headless::step();
        EXPECT_LE((target->getPosition() - moved).length(), 3.0f * 1.4143f) << "frame " << frame;
    }
    headless::step();
    EXPECT_EQ(target->getPosition(), moved);
}

TEST(RangeRand, DrawsOnceAndScalesTheDrawIntoTheRange)
{
    struct Case {
        float min;
        float max;
    };
    for (const Case range : {Case{0.0f, 1.0f}, Case{-5.0f, 5.0f}, Case{2.0f, 3.5f}, Case{0.0f, 0.0f}}) {
        // Seeded twice, once to note the draws and once before the calls. If a call took more or
        // fewer than one draw, the later values would no longer match their fractions.
        srand48(kSeed);
        std::vector<double> fractions;
        for (int i = 0; i < 100; ++i) {
            fractions.push_back(static_cast<double>(lrand48()) / 2147483648.0);
        }
        srand48(kSeed);
        for (const double fraction : fractions) {
            const float value = fgRangeRand(range.min, range.max);
            EXPECT_NEAR(value, range.min + (range.max - range.min) * fraction, 1e-5);
            EXPECT_GE(value, range.min);
            // The upper bound is inclusive because a fraction close to 1 can round up to max when
            // the result becomes a float.
            EXPECT_LE(value, range.max);
        }
    }
}

}  // namespace
