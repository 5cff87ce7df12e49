// The runner's timetable against the engine's frame loop: taps reach the game at their frame and place,
// screenshots follow the frame that reaches their time.
#include "frame_script.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/gl_view.h"
#include "engine/testing/headless.h"
#include "engine/touch.h"

#include <gtest/gtest.h>

namespace {

using desktop::FrameScript;
using desktop::RunnerOptions;
namespace headless = engine::headless;

// The headless engine is shared by the whole process, so it is reset on both sides of a test: no
// listener or frame count carries over.
class FrameScriptTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }
    void TearDown() override { headless::reset(); }
};

TEST_F(FrameScriptTest, ATapBeginsInTheFrameOfItsTimeAndEndsInTheNextAtItsDesignPoint)
{
    // 960 x 640 pixels showing a 480 x 320 design area: pixel (200, 100), y down, is design (100, 270).
    headless::setFrameSize(960, 640);
    // The scale is 2, so x is 200 / 2 = 100; y is flipped to 320 - 100 / 2 = 270.
    headless::setDesignResolution(480, 320);
    struct Seen {
        const char* phase;
        std::uint64_t frame;
        engine::Vec2 location;
    };
    std::vector<Seen> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&seen](engine::Touch* touch, engine::Event*) {
        // Inside a callback frameCount() still counts only the finished frames, so adding 1 gives
        // the number of the running one, counted from 1.
        seen.push_back({"began", headless::frameCount() + 1, touch->getLocation()});
        // Returning true claims the touch; without it the listener would not be told of its end.
        return true;
    };
    listener->onTouchEnded = [&seen](engine::Touch* touch, engine::Event*) {
        seen.push_back({"ended", headless::frameCount() + 1, touch->getLocation()});
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    RunnerOptions options;
    // Given out of time order, they still come in time order.
    options.taps.push_back({0.5, 200.0f, 100.0f});
    options.taps.push_back({0.25, 200.0f, 100.0f});
    FrameScript script(options);
    engine::GLView& view = *engine::Director::getInstance()->getOpenGLView();
    const double dt = 1.0 / 60.0;
    for (int frame = 0; frame < 40; ++frame) {
        // The script gets the time at which the frame starts. Index 15 starts at 15 / 60 = 0.25 s
        // and is the 16th frame; 40 frames leave room for the last release in the 32nd.
        script.beforeFrame(frame * dt, view);
        headless::step();
    }
    // 0.25 s is the start of the 16th frame, 0.5 s of the 31st.
    const struct {
        const char* phase;
        std::uint64_t frame;
    } expected[] = {{"began", 16}, {"ended", 17}, {"began", 31}, {"ended", 32}};
    // A fatal check, because the loop below indexes expected by the size of seen.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_STREQ(seen[i].phase, expected[i].phase) << i;
        EXPECT_EQ(seen[i].frame, expected[i].frame) << i;
    }
    for (const Seen& event : seen) {
        EXPECT_FLOAT_EQ(event.location.x, 100.0f);
        EXPECT_FLOAT_EQ(event.location.y, 270.0f);
    }
    EXPECT_TRUE(script.done());
}

TEST_F(FrameScriptTest, ShotsFollowTheFirstFrameThatReachesTheirTimeInTimeOrder)
{
    RunnerOptions options;
    // Two shots share the time 2.0 to show that equal times keep the order in which they were
    // given.
    options.shots = {{2.0, "late.png"}, {0.0, "first.png"}, {2.0, "late-too.png"}, {1.0 / 60.0, "second.png"}};
    FrameScript script(options);
    EXPECT_EQ(script.lastTime(), 2.0);
    std::vector<std::pair<int, std::string>> taken;
    const double dt = 1.0 / 60.0;
    for (int frame = 1; frame <= 130; ++frame) {
        // Here the time is that at the end of the frame. Frame 1 ends at 1/60 s and so reaches
        // both 0.0 and 1/60; frame 120 is the first to reach 2.0. Each file is handed out once,
        // though later frames are past its time too.
        for (const std::string& file : script.shotsDue(frame * dt)) {
            taken.emplace_back(frame, file);
        }
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "first.png"}, {1, "second.png"}, {120, "late.png"}, {120, "late-too.png"}};
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(script.done());
}

TEST_F(FrameScriptTest, ABackKeyIsReleasedBeforeTheFrameOfItsTimeAndCountsForTheEndOfTheScript)
{
    std::vector<std::uint64_t> frames;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [&frames](engine::KeyCode key, engine::Event*) {
        EXPECT_EQ(key, engine::KeyCode::BACK);
        frames.push_back(headless::frameCount() + 1);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    RunnerOptions options;
    // The repeated 0.5 must give two releases in the same frame, not one.
    options.backKeys = {1.0, 0.5, 0.5};
    FrameScript script(options);
    EXPECT_EQ(script.lastTime(), 1.0);
    engine::GLView& view = *engine::Director::getInstance()->getOpenGLView();
    const double dt = 1.0 / 60.0;
    for (int frame = 0; frame < 70; ++frame) {
        // Checked before the frame's keys are sent: at index 60, which starts at 1.0 s, the last
        // key is still waiting, so the script is done only from index 61 on.
        EXPECT_EQ(script.done(), frame > 60) << frame;
        script.beforeFrame(frame * dt, view);
        headless::step();
    }
    // Index 30 starts at 0.5 s and is the 31st frame; index 60 starts at 1.0 s and is the 61st.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{31, 31, 61}));
}

}  // namespace
