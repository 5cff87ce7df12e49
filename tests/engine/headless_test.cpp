/*
 * Checks the headless driver that other engine tests rely on: stepping frames with a fixed time
 * step, waiting for worker results, resetting the engine and simulating a drag. Tests start a
 * scene, drive the loop through the headless functions and compare frame counts, time and recorded
 * calls. The fixture resets the engine around each test, so frame counts start from zero.
 */
#include "engine_test_support.h"

#include "engine/action_manager.h"
#include "engine/actions_interval.h"
#include "engine/touch.h"
#include "engine/engine_hooks.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/main_thread_queue.h"

#include <thread>

namespace {

using enginetest::EngineTest;
namespace headless = engine::headless;

using HeadlessTest = EngineTest;

TEST_F(HeadlessTest, StepsCountFramesAndTimeAndStopWhenTheConditionHolds)
{
    // 1/64 is exact in binary, so adding it up frame by frame brings no rounding error into the
    // elapsed time.
    headless::setFrameDt(1.0f / 64);
    engine::Scene* scene = startScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    EXPECT_TRUE(headless::stepUntil([&] { return ticks == 10; }, 100));
    // One frame from startScene plus ten ticking ones. The condition that never holds then uses
    // its full limit of 5, giving 16.
    EXPECT_EQ(headless::frameCount(), 11u);
    EXPECT_DOUBLE_EQ(headless::elapsed(), 11.0 / 64);
    EXPECT_FALSE(headless::stepUntil([] { return false; }, 5));
    EXPECT_EQ(headless::frameCount(), 16u);
}

TEST_F(HeadlessTest, BoundedWaitLetsWorkerHandOversRunOnTheLoop)
{
    startScene();
    std::thread::id ranOn;
    // The lambda is posted from the worker but must run on the thread that waits, which the
    // recorded thread id proves.
    std::thread worker([&] { engine::MainThreadQueue::post([&] { ranOn = std::this_thread::get_id(); }); });
    EXPECT_TRUE(headless::waitForHandOver(std::chrono::seconds(10)));
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(headless::waitForHandOver(std::chrono::milliseconds(1)));
}

TEST_F(HeadlessTest, ResetGivesAFreshEngine)
{
    // Both are static because the hook stays registered after the test body has ended. The
    // initializer registers it once per process, even if the test is repeated, and the count is
    // compared with its earlier value.
    static int resets = 0;
    static const bool registered = [] {
        engine::registerResetHook([] { ++resets; });
        return true;
    }();
    ASSERT_TRUE(registered);
    const int before = resets;

    // From here on the test leaves something behind in each place that reset must empty: scene,
    // action, schedule, listener, posted work, resolution and the ended state.
    engine::Scene* scene = startScene();
    scene->runAction(engine::MoveBy::create(5.0f, {1, 1}));
    scene->schedule([](float) {}, "tick");
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        engine::EventListenerTouchOneByOne::create(), -1);
    engine::MainThreadQueue::post([] {});
    headless::setDesignResolution(480, 320);
    engine::Director::getInstance()->end();
    headless::step();

    headless::reset();
    auto* director = engine::Director::getInstance();
    EXPECT_EQ(resets, before + 1);
    EXPECT_FALSE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneStackDepth(), 0u);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(director->getEventDispatcher()->getListeners().empty());
    EXPECT_EQ(engine::MainThreadQueue::pendingCount(), 0u);
    EXPECT_EQ(engine::AutoreleasePool::pendingCount(), 0u);
    EXPECT_EQ(headless::frameCount(), 0u);
    EXPECT_EQ(director->getWinSize(), engine::Size(960, 640));
    EXPECT_EQ(headless::frameDt(), 1.0f / 60);
}

TEST_F(HeadlessTest, DragMovesOneStepPerFrame)
{
    startScene();
    std::vector<engine::Vec2> moves;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [&](engine::Touch* touch, engine::Event*) { moves.push_back(touch->getLocation()); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    const std::uint64_t before = headless::frameCount();
    headless::drag({0, 0}, {30, 0}, 3);
    // 30 units over 3 steps give 10 per frame. The start point is not reported as a move.
    EXPECT_EQ(moves, (std::vector<engine::Vec2>{{10, 0}, {20, 0}, {30, 0}}));
    EXPECT_EQ(headless::frameCount() - before, 3u);
}

}  // namespace
