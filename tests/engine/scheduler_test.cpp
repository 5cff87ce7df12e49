/*
 * Pins down the frame in which scheduled work runs, by stepping the engine with a fixed frame time
 * and comparing frame numbers. The timing tests note headless::frameCount() before stepping, let
 * the callbacks store currentFrame(), and take the difference as the number of frames that passed.
 * Timers, actions and per-frame updates are created from different points of a frame, replaced,
 * paused and removed, also from inside their own callbacks. Callbacks capture locals by reference
 * and some updates are keyed by the address of a local, so such entries have to be gone before
 * those variables are.
 */
#include "engine_test_support.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/gl_view.h"
#include "engine/main_thread_queue.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"

#include <functional>
#include <memory>

namespace {

using enginetest::currentFrame;
using enginetest::EngineTest;
namespace headless = engine::headless;

using SchedulerTest = EngineTest;

engine::Scheduler& scheduler()
{
    return *engine::Director::getInstance()->getScheduler();
}

// One row: with a frame time of dt seconds, work delayed by delay seconds must run in the frame-th
// frame after its creation. For example 1.5 s at 1/60 s gives 90.
struct DeadlineCase {
    float dt;
    float delay;
    std::uint64_t frame;
};

// A deadline is reached in the first frame whose elapsed time is within 1e-4 s of it, counted in double.
const DeadlineCase kDeadlines[] = {
    {1.0f / 60, 1.5f, 90}, {1.0f / 60, 3.8f, 228}, {1.0f / 60, 1.0f, 60}, {1.0f / 60, 3.0f, 180},
    {1.0f / 60, 0.3f, 18}, {1.0f / 50, 1.5f, 75},  {1.0f / 64, 0.25f, 16}, {1.0f / 60, 30.0f, 1800},
    // Three steps of 0.1f add up to a little less than 0.3f: only the tolerance reaches the deadline.
    {0.1f, 0.3f, 3},
};

TEST_F(SchedulerTest, OneShotsFireInTheFrameTheirDeadlineIsReached)
{
    for (const DeadlineCase& c : kDeadlines) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " delay " << c.delay);
        // The reset comes before the frame time and the scene, so each row times a new scene at
        // its own step.
        headless::reset();
        headless::setFrameDt(c.dt);
        engine::Scene* scene = startScene();
        const std::uint64_t madeAfter = headless::frameCount();
        std::uint64_t firedIn = 0;
        scene->scheduleOnce([&](float) { firedIn = currentFrame(); }, c.delay, "stop");
        // Five frames more than needed, so a late call is still recorded and shows up as a wrong
        // number. If the timer does not fire, firedIn stays 0 and the comparison fails too.
        headless::step(static_cast<int>(c.frame) + 5);
        EXPECT_EQ(firedIn - madeAfter, c.frame);
    }
}

TEST_F(SchedulerTest, DelayedCallsInActionsFireInTheFrameTheirDeadlineIsReached)
{
    for (const DeadlineCase& c : kDeadlines) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " delay " << c.delay);
        headless::reset();
        headless::setFrameDt(c.dt);
        engine::Scene* scene = startScene();
        const std::uint64_t madeAfter = headless::frameCount();
        std::uint64_t firedIn = 0;
        // Uses the same table as the timers: a DelayTime followed by a CallFunc has to end in the
        // very frame in which scheduleOnce with that delay would fire.
        scene->runAction(engine::Sequence::create(engine::DelayTime::create(c.delay),
                                                  engine::CallFunc::create([&] { firedIn = currentFrame(); })));
        headless::step(static_cast<int>(c.frame) + 5);
        EXPECT_EQ(firedIn - madeAfter, c.frame);
    }
}

// A node that runs a piece of work once, from inside its own draw.
class DrawHook : public engine::Node {
public:
    std::function<void()> work;
    void draw(engine::Renderer*, const engine::Mat4&, std::uint32_t) override
    {
        if (work) {
            // Moved out and cleared before the call, so that neither a later draw nor one reached
            // from inside the work runs it again. The explicit nullptr is needed because a
            // moved-from std::function may still hold something.
            auto once = std::move(work);
            work = nullptr;
            once();
        }
    }
};

// A scene that runs a piece of work in its onEnter (the scene switch).
class EnterHook : public engine::Scene {
public:
    std::function<void()> work;
    void onEnter() override
    {
        // The base class enters first, so the work finds a scene that has finished its own
        // entering. Unlike in DrawHook, the work stays set and would run again on another onEnter.
        Scene::onEnter();
        if (work) {
            work();
        }
    }
};

// The points at which new work can be created, relative to the start point, where a frame begins
// to hand out time. The first three lie before it and the other five after it, as kSites records.
enum class Site { BetweenFrames, SceneSwitch, Input, Action, Update, Timer, HandOver, Draw };

struct SiteCase {
    const char* name;
    Site site;
    bool beforeStartPoint;
};

// Runs `make` at the given site of the next frame (or just before it) and returns that frame's number.
std::uint64_t runAt(Site site, engine::Scene* scene, const std::function<void()>& make)
{
    // BetweenFrames calls make at once. The other cases hand it to the engine, so the caller has
    // to step a frame afterwards for it to run.
    const std::uint64_t frame = currentFrame();
    auto* director = engine::Director::getInstance();
    switch (site) {
    case Site::BetweenFrames:
        make();
        break;
    case Site::SceneSwitch: {
        auto* next = engine::createWithInit<EnterHook>();
        next->work = make;
        director->replaceScene(next);
        break;
    }
    case Site::Input: {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // make is captured by value, because the listener is called after this function has
        // returned and the reference parameter may be gone by then.
        listener->onTouchBegan = [make](engine::Touch*, engine::Event*) {
            make();
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
        director->getOpenGLView()->handleTouchBegan(0, 10, 10);
        break;
    }
    case Site::Action:
        scene->runAction(engine::CallFunc::create(make));
        break;
    case Site::Update: {
        // Static, so that its address is still a valid key when the update runs after the return,
        // and so that the lambda can name it without capturing it. The update removes itself after
        // one call, which keeps make from running again in the next frame.
        static int updateSite = 0;
        director->getScheduler()->scheduleUpdate(&updateSite, 0, false, [make](float) {
            make();
            engine::Director::getInstance()->getScheduler()->unscheduleUpdate(&updateSite);
        });
        break;
    }
    case Site::Timer:
        // With a delay of zero the timer is due in the next frame, so make runs while that frame's
        // timers are being called.
        scene->scheduleOnce([make](float) { make(); }, 0.0f, "made in a timer");
        break;
    case Site::HandOver:
        engine::MainThreadQueue::post(make);
        break;
    case Site::Draw: {
        auto* hook = engine::createWithInit<DrawHook>();
        hook->work = make;
        // The hook has to hang in the running scene, or its draw would not be reached.
        scene->addChild(hook);
        break;
    }
    }
    return frame;
}

const SiteCase kSites[] = {
    {"between frames", Site::BetweenFrames, true}, {"scene switch", Site::SceneSwitch, true},
    {"input", Site::Input, true},                  {"action", Site::Action, false},
    {"update", Site::Update, false},               {"timer", Site::Timer, false},                 {"hand-over", Site::HandOver, false},
    {"draw", Site::Draw, false},
};

TEST_F(SchedulerTest, WorkMadeBeforeTheStartPointCountsInThatFrameAndAfterItInTheNext)
{
    for (const SiteCase& c : kSites) {
        SCOPED_TRACE(c.name);
        headless::reset();
        engine::Scene* scene = startScene();
        std::uint64_t timerFired = 0;
        std::uint64_t actionFired = 0;
        int updates = 0;
        auto* updater = engine::Node::create();
        // The updater gets no parent, so this reference keeps it alive over the steps below. The
        // release at the end of the round balances it.
        updater->retain();
        const std::uint64_t frame = runAt(c.site, scene, [&] {
            // Looked up when the work runs: at the scene switch site the running scene is already
            // the new one, and work put on the old scene would be lost with it.
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            running->scheduleOnce([&](float) { timerFired = currentFrame(); }, 0.5f, "half a second");
            running->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.5f), engine::CallFunc::create([&] { actionFired = currentFrame(); })));
            engine::Director::getInstance()->getScheduler()->scheduleUpdate(updater, 0, false,
                                                                           [&](float) { ++updates; });
        });
        headless::step();
        // The first frame that gives time: this one, or the next.
        const std::uint64_t first = c.beforeStartPoint ? frame : frame + 1;
        // An update made before the start point runs in the same frame; one made after it has not
        // run yet.
        EXPECT_EQ(updates, c.beforeStartPoint ? 1 : 0);
        headless::step(40);
        // Half a second is 30 frames of 1/60 s and the first one already counts, hence 29 more.
        // Work made by input in frame 10 fires in frame 39, work made in a draw of frame 10 in
        // frame 40.
        EXPECT_EQ(timerFired, first + 29);
        EXPECT_EQ(actionFired, first + 29);
        // Removed before the release, because the entry is keyed by the updater's address and its
        // callback refers to this round's counter.
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(updater);
        updater->release();
    }
}

TEST_F(SchedulerTest, UpdateMadeDuringTheUpdatePhaseStartsNextFrame)
{
    engine::Scene* scene = startScene();
    int late = 0;
    int lateTarget = 0;
    scheduler().scheduleUpdate(scene, 0, false, [&](float) {
        // Priority -10 sorts ahead of the update that is running now, and still the new entry has
        // to wait for the next frame.
        scheduler().scheduleUpdate(&lateTarget, -10, false, [&](float) { ++late; });
        // Removes itself, so the late entry is registered once and not again in the second step.
        scheduler().unscheduleUpdate(scene);
    });
    headless::step();
    EXPECT_EQ(late, 0);
    headless::step();
    EXPECT_EQ(late, 1);
    scheduler().unscheduleUpdate(&lateTarget);
}

TEST_F(SchedulerTest, RepeatingEntryFiresAfterItsDelayThenEachIntervalCarryingTheExcess)
{
    engine::Scene* scene = startScene();
    std::vector<std::uint64_t> ticks;
    scene->schedule([&](float) { ticks.push_back(currentFrame()); }, 1.0f, "lobby timer");
    const std::uint64_t start = headless::frameCount();
    headless::step(181);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0] - start, 60u);
    EXPECT_EQ(ticks[1] - start, 120u);
    EXPECT_EQ(ticks[2] - start, 180u);

    // At most once per frame, and a limited number of calls after a first delay.
    std::vector<float> passed;
    // The interval is shorter than a frame, so after the first delay the entry is due in each
    // frame but is called once. The first call comes after three frames and is handed their 0.05
    // s, the second gets a single frame's 1/60 s. The 3 is the total number of calls, the first
    // included, so ten frames leave three values.
    scene->schedule([&](float dt) { passed.push_back(dt); }, 0.01f, 3, 0.05f, "fast");
    headless::step(10);
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_NEAR(passed[0], 1.0f / 20, 1e-4f);
    EXPECT_NEAR(passed[1], 1.0f / 60, 1e-4f);
}

TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityThenRegistrationBeforeTimersInCreationOrder)
{
    engine::Scene* scene = startScene();
    std::vector<std::string> calls;
    int a = 0;
    int b = 0;
    int c = 0;
    scene->schedule([&](float) { calls.push_back("timer 1"); }, "t1");
    scheduler().scheduleUpdate(&a, 5, false, [&](float) { calls.push_back("update a 5"); });
    scheduler().scheduleUpdate(&b, -1, false, [&](float) { calls.push_back("update b -1"); });
    scheduler().scheduleUpdate(&c, 5, false, [&](float) { calls.push_back("update c 5"); });
    scene->schedule([&](float) { calls.push_back("timer 2"); }, "t2");
    headless::step();
    // Timer 1 was registered before the updates and still runs after them. Updates a and c share
    // priority 5 and keep the order in which they were registered.
    EXPECT_EQ(calls, (std::vector<std::string>{"update b -1", "update a 5", "update c 5", "timer 1", "timer 2"}));
    for (const void* target : {static_cast<const void*>(&a), static_cast<const void*>(&b),
                               static_cast<const void*>(&c)}) {
        scheduler().unscheduleUpdate(target);
    }
}

// A non-node object that is destroyed inside its own update; its destructor unschedules it.
struct SelfDeletingQueue {
    explicit SelfDeletingQueue(int* calls) : calls_(calls)
    {
        // Without a callback argument the scheduler calls the object's own update(float).
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    }
    ~SelfDeletingQueue() { engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this); }
    void update(float)
    {
        ++*calls_;
        // The destructor removes the entry that is being called at this moment, so the scheduler
        // must cope with that, and no member may be touched after this line.
        delete this;
    }
    // Points to a counter in the test, which can therefore be read after the object has gone.
    int* calls_;
};

TEST_F(SchedulerTest, EntriesMayBeRemovedFromTheirOwnCallback)
{
    engine::Scene* scene = startScene();
    int calls = 0;
    new SelfDeletingQueue(&calls);
    int ticks = 0;
    scene->schedule(
        [&](float) {
            ++ticks;
            scene->unschedule("tick");
        },
        "tick");
    headless::step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesTheEntryFromZero)
{
    engine::Scene* scene = startScene();
    std::vector<std::uint64_t> fired;
    scene->scheduleOnce([&](float) { fired.push_back(currentFrame()); }, 0.5f, "result");
    // Stops 10 frames short of the 30 that half a second takes, so the first entry is still
    // waiting when its key is used again.
    headless::step(20);
    const std::uint64_t rescheduledAfter = headless::frameCount();
    scene->scheduleOnce([&](float) { fired.push_back(currentFrame()); }, 0.5f, "result");
    headless::step(60);
    // The first entry would have fired 10 frames after the rescheduling. A single call after 30
    // shows that it was replaced and that the 20 frames already waited were dropped.
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0] - rescheduledAfter, 30u);

    // Rescheduled from inside its own callback: the new entry lives.
    int rounds = 0;
    // A named std::function, because the callback has to pass itself on; it is captured by
    // reference and so must outlive the steps. Rounds 1 and 2 schedule a successor and round 3
    // does not, which takes 3 x 6 = 18 of the 30 frames.
    std::function<void(float)> again = [&](float) {
        if (++rounds < 3) {
            scene->scheduleOnce(again, 0.1f, "again");
        }
    };
    scene->scheduleOnce(again, 0.1f, "again");
    headless::step(30);
    EXPECT_EQ(rounds, 3);
}

class MethodTimers : public engine::Node {
public:
    int ticks = 0;
    int ends = 0;
    void tick(float) { ++ticks; }
    void end(float) { ++ends; }
};

TEST_F(SchedulerTest, MemberFunctionsAreKeysAndUnscheduleAllKeepsActions)
{
    engine::Scene* scene = startScene();
    auto* label = engine::createWithInit<MethodTimers>();
    scene->addChild(label);
    label->schedule(&MethodTimers::tick);
    label->scheduleOnce(&MethodTimers::end, 1.5f);
    label->runAction(engine::MoveBy::create(1.0f, {10, 0}));
    EXPECT_TRUE(label->isScheduled(engine::ScheduleKey::of(&MethodTimers::tick)));
    EXPECT_EQ(headless::scheduledKeys(label).size(), 2u);
    headless::step(2);
    EXPECT_EQ(label->ticks, 2);
    label->unschedule(&MethodTimers::tick);
    headless::step();
    EXPECT_EQ(label->ticks, 2);

    label->unscheduleAll();
    EXPECT_TRUE(headless::scheduledKeys(label).empty());
    // The move lasts 1 s and three frames have passed, so it still counts as running unless
    // unscheduleAll had stopped it. The lines below check the reverse, that stopAllActions leaves
    // a timer alone.
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    label->scheduleOnce(&MethodTimers::end, 1.5f);
    label->stopAllActions();
    EXPECT_EQ(headless::scheduledKeys(label).size(), 1u);
    // 90 frames are the 1.5 s of the second scheduling. The count of 1 also shows that the entry
    // dropped by unscheduleAll did not fire.
    headless::step(90);
    EXPECT_EQ(label->ends, 1);
}

TEST_F(SchedulerTest, PausedTargetsNeitherFireNorGainTime)
{
    engine::Scene* scene = startScene();
    int target = 0;
    int calls = 0;
    // The third argument registers the target paused, so it needs resumeTarget before its first
    // call.
    scheduler().scheduleUpdate(&target, 0, true, [&](float) { ++calls; });
    headless::step(5);
    EXPECT_EQ(calls, 0);
    scheduler().resumeTarget(&target);
    headless::step(5);
    // Five calls for five frames: the frames spent paused are not made up for after the resume.
    EXPECT_EQ(calls, 5);
    scheduler().pauseTarget(&target);
    headless::step(5);
    EXPECT_EQ(calls, 5);
    scheduler().unscheduleUpdate(&target);
    (void)scene;
}

}  // namespace
