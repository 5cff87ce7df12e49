/*
 * Drives a money label one frame at a time and compares its text with an amount computed for that
 * frame. A raise with animation picks a band from the difference; the band fixes the step per
 * frame and the duration, and the label jumps to the exact target when the time is up. Lower
 * amounts and calls without animation show at once. The later tests interrupt a running count-up
 * with a repeat, a new target, a jump or a font change, and work out the frames that remain from
 * those already stepped.
 */
#include "Util.h"
#include "game/support/game_fixture.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {

namespace headless = engine::headless;

const int64_t kMax64 = std::numeric_limits<int64_t>::max();
const int64_t kMin64 = std::numeric_limits<int64_t>::min();
const char* const kFont = "qv/fnt/money.fnt";

// Frames of 1/64 s, so the band durations end on exact frames: 0.5 s is 32 frames, 2 s is 128.
class MoneyLabel : public testsupport::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // 1/64 is exact in binary floating point, so summing frame times gathers no rounding
        // error.
        headless::setFrameDt(1.0f / 64);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // A scene given to runWithScene becomes the running one at the next step, so this step
        // comes before labels are added.
        headless::step();
    }

    CCBMFontEx* labelOnStage(int64_t value, bool withDollar = false)
    {
        CCBMFontEx* label = CCBMFontEx::create(value, kFont, withDollar);
        scene->addChild(label);
        return label;
    }

    // Steps frame by frame, checking each frame's text against the amount expected after it.
    template <class Expected>
    void expectFrames(CCBMFontEx* label, int frames, Expected expectedAfter, bool withDollar = false)
    {
        // Frames are numbered from 1 at this call, not from the start of the count-up, so callers
        // add what was already shown.
        for (int frame = 1; frame <= frames; ++frame) {
            headless::step();
            // A failed ASSERT leaves only this helper, which spares a failure for each later
            // frame; the calling test goes on.
            ASSERT_EQ(label->getString(), Util::formatMoney2(expectedAfter(frame), withDollar)) << "frame " << frame;
        }
    }

    static bool counting(const CCBMFontEx* label)
    {
        // Looks at whatever is scheduled on the label, so a schedule added by a test would count
        // too.
        return !headless::scheduledKeys(label).empty();
    }

    engine::Scene* scene = nullptr;
};

TEST_F(MoneyLabel, CountsUpByTheStepOfItsBandUntilTheBandEnds)
{
    // The pairs sit on both sides of the band limits. A difference up to 100 steps by 1, up to
    // 1,000 by 3, up to 10,000 by 11, up to 100,000 by 111, and above that by 1,111. From 5000 to
    // 6000, 63 frames of 3 reach 5189 and frame 64 shows 6000.
    const struct {
        int64_t from;
        int64_t to;
        int frames;
        int64_t step;
    } cases[] = {
        {5000, 5001, 32, 1},
        {5000, 5100, 32, 1},
        {5000, 5101, 64, 3},
        {5000, 6000, 64, 3},
        {5000, 6001, 96, 11},
        {5000, 15000, 96, 11},
        {5000, 15001, 128, 111},
        {5000, 105000, 128, 111},
        {5000, 105001, 128, 1111},
        {5000, 1005000, 128, 1111},
        {-300, 300, 64, 3},
        // Steps that would carry past the 64-bit limit stop at the value.
        {kMax64 - 101, kMax64, 64, 3},
        {kMax64 - 10001, kMax64, 128, 111},
        {kMin64, kMax64, 128, 1111},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        CCBMFontEx* label = labelOnStage(c.from);
        label->update2Value(c.to, true);
        EXPECT_EQ(label->getString(), Util::formatMoney2(c.from, false)) << "nothing moves before a frame";
        // Each frame adds one step, never beyond the value; the band's end shows the value itself.
        const uint64_t span = static_cast<uint64_t>(c.to) - static_cast<uint64_t>(c.from);
        expectFrames(label, c.frames - 1, [&](int frame) {
            const uint64_t done = std::min(span, static_cast<uint64_t>(frame) * static_cast<uint64_t>(c.step));
            // The sum is also unsigned: for a negative start it wraps around and converts back to
            // the right signed amount.
            return static_cast<int64_t>(static_cast<uint64_t>(c.from) + done);
        });
        // From 5000 to 5001 the value is reached on frame 1, but the label stays scheduled until
        // frame 32.
        EXPECT_TRUE(counting(label)) << "the end comes only when the band's time is up";
        headless::step();
        EXPECT_EQ(label->getString(), Util::formatMoney2(c.to, false));
        EXPECT_EQ(label->getCurrent(), c.to);
        EXPECT_FALSE(counting(label));
        label->removeFromParent();
    }
}

TEST_F(MoneyLabel, LowerAmountsAndJumpsShowAtOnce)
{
    // A lower target ignores the animate flag; a higher one shows at once only when the flag is
    // false.
    const struct {
        int64_t from;
        int64_t to;
        bool animate;
        const char* text;
    } cases[] = {
        {500, 100, true, "100"},
        {500, 100, false, "100"},
        {500, 900, false, "900"},
        {0, -5, true, "-5"},
        {1234, 1234567, false, "1,234,567"},
    };
    for (const auto& c : cases) {
        CCBMFontEx* label = labelOnStage(c.from);
        label->update2Value(c.to, c.animate);
        EXPECT_EQ(label->getString(), c.text) << c.from << " to " << c.to;
        EXPECT_FALSE(counting(label)) << c.from << " to " << c.to;
        // 130 frames outlast the longest band of 128, so a step or end left scheduled would have
        // changed the text.
        headless::step(130);
        EXPECT_EQ(label->getString(), c.text) << c.from << " to " << c.to;
        label->removeFromParent();
    }
}

TEST_F(MoneyLabel, TheAmountShownChangesNothingEvenWhileCounting)
{
    CCBMFontEx* label = labelOnStage(0);
    label->update2Value(0, true);
    EXPECT_FALSE(counting(label));

    label->update2Value(1000, true);
    headless::step(10);
    // A difference of 1,000 steps by 3, so ten frames show 30.
    ASSERT_EQ(label->getCurrent(), 30);
    // 30 is neither the start nor the target, only the amount on show at this moment. Both calls
    // must leave the target at 1000.
    label->update2Value(30, true);
    label->update2Value(30, false);
    EXPECT_EQ(label->getTarget(), 1000);
    // The count-up goes on as if nothing happened, and ends at its own time.
    expectFrames(label, 53, [](int frame) { return 30 + 3 * frame; });
    headless::step();
    EXPECT_EQ(label->getString(), "1,000");
}

TEST_F(MoneyLabel, ASecondCountUpStartsFromTheAmountShownWithTheBandOfTheRest)
{
    CCBMFontEx* label = labelOnStage(0);
    label->update2Value(200, true);
    headless::step(10);
    ASSERT_EQ(label->getCurrent(), 30);
    // 1,970 to go: 11 a frame for 1.5 s; the first count-up's end (at 1 s) is gone with it.
    label->update2Value(2000, true);
    // The first count-up would have ended 54 frames from here. Running 95 passes that point, so a
    // leftover end would break the sequence.
    expectFrames(label, 95, [](int frame) { return 30 + 11 * frame; });
    headless::step();
    EXPECT_EQ(label->getString(), "2,000");
}

TEST_F(MoneyLabel, AJumpDuringACountUpStopsTheStepsAndTheLateEndKeepsTheAmount)
{
    // One jump goes above the 30 on show and past the old target, the other below it.
    const int64_t jumps[] = {5000, 7};
    for (const int64_t jump : jumps) {
        CCBMFontEx* label = labelOnStage(0);
        label->update2Value(1000, true);
        headless::step(10);
        label->update2Value(jump, false);
        EXPECT_EQ(label->getCurrent(), jump);
        // The old band had 54 frames left. 70 frames go beyond its end, which must not bring back
        // 1000.
        expectFrames(label, 70, [jump](int) { return jump; });
        EXPECT_FALSE(counting(label));
        label->removeFromParent();
    }
}

TEST_F(MoneyLabel, ACountUpStopsTheLabelsOtherActionsAndSchedules)
{
    CCBMFontEx* label = labelOnStage(0);
    label->runAction(Util::waveForEver(0.2f, 0.05f, 0.05f, 1.0f));
    int pulses = 0;
    label->schedule([&pulses](float) { ++pulses; }, "pulse");
    label->update2Value(50, false);
    EXPECT_EQ(headless::runningActionCount(label), 1u) << "a jump leaves them alone";

    // 30 to go takes the 32-frame band, so the 40 steps below pass its end.
    label->update2Value(80, true);
    EXPECT_EQ(headless::runningActionCount(label), 0u);
    headless::step(40);
    // No frame ran between schedule and the count-up, so zero pulses means the schedule was
    // dropped before it first fired.
    EXPECT_EQ(pulses, 0);
    EXPECT_EQ(label->getString(), "80");
}

TEST_F(MoneyLabel, TheDollarSignLeadsEveryFrame)
{
    CCBMFontEx* label = labelOnStage(1500, true);
    EXPECT_EQ(label->getString(), "$1,500");
    label->update2Value(1600, true);
    expectFrames(label, 31, [](int frame) { return 1500 + frame; }, true);
    headless::step();
    EXPECT_EQ(label->getString(), "$1,600");
}

TEST_F(MoneyLabel, AnotherFontKeepsTheTextAndTheCountUp)
{
    CCBMFontEx* label = labelOnStage(1500);
    label->update2Value(1600, true);
    headless::step(5);
    label->setFntFile("qv/fnt/win.fnt");
    EXPECT_EQ(label->getFontName(), "qv/fnt/win.fnt");
    EXPECT_EQ(label->getString(), "1,505");
    // 5 frames before the font change and 26 after make 31; the 32nd ends the band, so the change
    // restarts nothing.
    expectFrames(label, 26, [](int frame) { return 1505 + frame; });
    headless::step();
    EXPECT_EQ(label->getString(), "1,600");
}

}  // namespace
