/*
 * Runs interval, instant, eased and composite actions on nodes in a headless engine and checks
 * what they did after an exact number of frames. A test runs an action on a node, advances time
 * with headless::step, then reads the node's state or a record that the action wrote. Three small
 * custom actions serve as instruments: one logs its life, one restores its target when stopped,
 * and one counts its stops and its destruction. The fixture fixes the frame length and starts a
 * scene with one child node before each test, so frame counts in the bodies follow from durations
 * at 64 frames a second unless a test sets its own step.
 */
#include "engine_test_support.h"

#include "engine/action_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/progress_target.h"

#include <cmath>
#include <deque>
#include <functional>

namespace {

using enginetest::currentFrame;
using enginetest::EngineTest;
using engine::Vec2;
namespace headless = engine::headless;

// A custom interval action that records its life: starts, updates, stops.
class Probe : public engine::ActionInterval {
public:
    // Lives outside the probe because tests read it after the action has finished and may be gone.
    struct Record {
        int starts = 0;
        int stops = 0;
        std::vector<float> updates;
    };
    // The probe is handed out autoreleased, so the caller must run it or put it in a composite for
    // it to live on. The record is not copied and must outlive the probe.
    static Probe* create(float duration, Record* record)
    {
        auto* probe = new Probe();
        probe->initWithDuration(duration);
        probe->record_ = record;
        probe->autorelease();
        return probe;
    }
    // Counts the start when the engine really starts the action, not when it is created. Inside a
    // repeat this happens once a round.
    void startWithTarget(engine::Node* target) override
    {
        ActionInterval::startWithTarget(target);
        ++record_->starts;
    }
    // Stores the fraction exactly as it arrives, so a wrapping ease shows up here as its curved
    // value.
    void update(float t) override { record_->updates.push_back(t); }
    // Writes through record_, so a probe that is stopped late still needs its record to exist.
    void stop() override
    {
        ++record_->stops;
        ActionInterval::stop();
    }

private:
    // Borrowed, and set only by create. The callbacks use it without a null check.
    Record* record_ = nullptr;
};

class ActionTest : public EngineTest {
protected:
    // The frame length is set after the base set-up. 1/64 is a power of two, so adding up frames
    // is exact in float: 16 frames are exactly 0.25 s. Many exact comparisons and frame counts
    // below depend on that.
    void SetUp() override
    {
        EngineTest::SetUp();
        headless::setFrameDt(1.0f / 64);
        scene = startScene();
        node = engine::Node::create();
        scene->addChild(node);
    }

    // Records outlive the test body: actions still running are stopped by the reset in TearDown.
    Probe::Record& newRecord() { return records_.emplace_back(); }

    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;

private:
    // A deque keeps references to its elements valid when more are added at the end. A vector
    // could move the records while running probes still point at them.
    std::deque<Probe::Record> records_;
};

// Checks both sides of the finish: one frame before the end the action still runs, and the next
// frame ends it on the exact value. Several cases use numbers such as 0.3f and -7.1f that float
// can't hold exactly, so adding a rounded difference to the start could miss the target slightly.
TEST_F(ActionTest, IntervalActionsReachTheirEndValueExactlyInTheirLastStep)
{
    // prepare sets the start state before the action runs, and check reads the end state after it
    // has finished.
    struct Case {
        const char* name;
        std::function<engine::FiniteTimeAction*()> make;
        std::function<void(engine::Node*)> prepare;
        std::function<void(engine::Node*)> check;
    };
    // The rotate to case starts at 710, which is 350 after a full turn is taken off. The short way
    // from 350 to 10 is +20, so the node ends at 370, neither 10 nor 730. Rotate by does no such
    // reduction: 30 − 450 = −420.
    const Case cases[] = {
        {"move to", [] { return engine::MoveTo::create(0.5f, {0.3f, -7.1f}); },
         [](engine::Node* n) { n->setPosition(0.1f, 3.3f); },
         [](engine::Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, -7.1f)); }},
        {"move by", [] { return engine::MoveBy::create(0.5f, {4, -2}); },
         [](engine::Node* n) { n->setPosition(1, 1); }, [](engine::Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, -1)); }},
        {"scale to both axes", [] { return engine::ScaleTo::create(0.25f, 1.7f); },
         [](engine::Node* n) { n->setScaleX(0.3f); },
         [](engine::Node* n) {
             // The axes start apart, x at 0.3 and y at 1, and must still both land on 1.7.
             EXPECT_EQ(n->getScaleX(), 1.7f);
             EXPECT_EQ(n->getScaleY(), 1.7f);
         }},
        {"rotate to the short way", [] { return engine::RotateTo::create(0.25f, 10.0f); },
         [](engine::Node* n) { n->setRotation(710.0f); },
         [](engine::Node* n) { EXPECT_EQ(n->getRotation(), 370.0f); }},
        {"rotate by", [] { return engine::RotateBy::create(0.25f, -450.0f); },
         [](engine::Node* n) { n->setRotation(30.0f); },
         [](engine::Node* n) { EXPECT_EQ(n->getRotation(), -420.0f); }},
        {"fade out", [] { return engine::FadeOut::create(0.25f); }, [](engine::Node* n) { n->setOpacity(200); },
         [](engine::Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"tint", [] { return engine::TintTo::create(0.25f, 10, 20, 30); }, [](engine::Node*) {},
         [](engine::Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(10, 20, 30)); }},
        {"jump", [] { return engine::JumpTo::create(0.5f, {10.1f, 0.7f}, 50.0f, 3); },
         [](engine::Node* n) { n->setPosition(0.3f, 0.2f); },
         [](engine::Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10.1f, 0.7f)); }},
        {"bezier", [] { return engine::BezierTo::create(0.5f, {{0, 100}, {100, 100}, {100.3f, 0.1f}}); },
         [](engine::Node*) {}, [](engine::Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100.3f, 0.1f)); }},
        {"orbit", [] { return engine::OrbitCamera::create(0.5f, 1, 0, 0, 90, 0, 0); }, [](engine::Node*) {},
         [](engine::Node* n) { EXPECT_EQ(n->getOrbitState(), (engine::OrbitState{1, 90, 0})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node for each case keeps the end state of one action from becoming the start
        // state of the next.
        engine::Node* target = engine::Node::create();
        scene->addChild(target);
        c.prepare(target);
        engine::FiniteTimeAction* action = c.make();
        target->runAction(action);
        // Gives 32 frames for 0.5 s and 16 for 0.25 s. Rounding guards the conversion to int
        // against a product just below a whole number.
        const int frames = static_cast<int>(std::lround(action->getDuration() * 64));
        headless::step(frames - 1);
        EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
        headless::step();
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
        c.check(target);
    }
}

TEST_F(ActionTest, ActionsAndTheirElementsFinishWithinTheDeadlineTolerance)
{
    // Three steps of 0.1f add up to a little less than 0.3f: the step that comes within 1e-4 s finishes it.
    headless::setFrameDt(0.1f);
    struct Case {
        const char* name;
        std::function<engine::FiniteTimeAction*(engine::FiniteTimeAction* timed)> wrap;
    };
    // Both composites last longer than the timed action, so its end has to be noticed by the
    // composite inside its own run and not only at the composite's end.
    const Case cases[] = {
        {"alone", [](engine::FiniteTimeAction* timed) { return timed; }},
        {"first in a sequence",
         [](engine::FiniteTimeAction* timed) { return engine::Sequence::create(timed, engine::DelayTime::create(1.0f)); }},
        {"shorter in a spawn",
         [](engine::FiniteTimeAction* timed) { return engine::Spawn::create(timed, engine::DelayTime::create(0.8f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe::Record& record = newRecord();
        node->runAction(c.wrap(Probe::create(0.3f, &record)));
        headless::step(2);
        // Two steps make 0.2 s, well short of the deadline.
        EXPECT_EQ(record.stops, 0);
        headless::step();
        EXPECT_EQ(record.stops, 1);
        ASSERT_FALSE(record.updates.empty());
        // The last update must be exactly 1, not the slightly smaller fraction that the summed
        // time would give.
        EXPECT_EQ(record.updates.back(), 1.0f);
        // The 1 s and 0.8 s delays are still running here. The cases share one node, so they are
        // cleared before the next one.
        node->stopAllActions();
    }
}

// The three actions drive position, opacity and color, so they can run on one node together
// without overwriting each other.
TEST_F(ActionTest, UpdatesFollowTheTableFormulasMidway)
{
    node->setPosition(0, 0);
    node->runAction(engine::JumpTo::create(1.0f, {100, 0}, 20.0f, 2));
    node->runAction(engine::FadeTo::create(1.0f, 100));
    node->runAction(engine::TintTo::create(1.0f, 0, 0, 0));
    headless::step(16);
    // t = 0.25: f = frac(0.5) = 0.5, the top of the first arc.
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
    // The jump starts and ends at y = 0, so the whole 20 is the height of the arc.
    EXPECT_FLOAT_EQ(node->getPositionY(), 20.0f);
    // 255 + (100 − 255)·0.25 = 216.25, truncated.
    EXPECT_EQ(node->getOpacity(), 216);
    // Each channel starts at 255: 255 + (0 − 255)·0.25 = 191.25, truncated to 191.
    EXPECT_EQ(node->getColor(), engine::Color3B(191, 191, 191));
}

// Tests the curves first as plain functions, then one of them through an ease action to see what
// the inner action receives.
TEST_F(ActionTest, EasingCurvesMatchTheirFormulasAndPinTheEnds)
{
    struct Case {
        const char* name;
        float (*curve)(float);
        float at;
        float expected;
    };
    // Worked values: exponential in at 0.5 is 2^(10·(0.5 − 1)) = 2^−5 = 0.03125. The in-out form
    // at 0.25 is half of that, 0.015625, and at 0.75 it mirrors to 1 − 0.015625 = 0.984375.
    const Case cases[] = {
        {"exponential in", engine::easing::exponentialIn, 0.5f, 0.03125f},
        {"exponential in-out low", engine::easing::exponentialInOut, 0.25f, 0.015625f},
        {"exponential in-out high", engine::easing::exponentialInOut, 0.75f, 0.984375f},
        {"sine out", engine::easing::sineOut, 0.5f, 0.70710678f},
        {"back in-out low", engine::easing::backInOut, 0.25f, -0.09968184f},
        {"back in-out high", engine::easing::backInOut, 0.75f, 1.09968184f},
        {"bounce in-out low", engine::easing::bounceInOut, 0.25f, 0.1171875f},
        {"bounce in-out high", engine::easing::bounceInOut, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(c.at), c.expected, 1e-5f);
        // The ends are compared exactly. The plain formula for exponential in gives 2^−10 at 0,
        // about 0.001, so a curve must treat its ends specially to pass.
        EXPECT_EQ(c.curve(0.0f), 0.0f);
        EXPECT_EQ(c.curve(1.0f), 1.0f);
    }

    Probe::Record& record = newRecord();
    node->runAction(engine::EaseExponentialIn::create(Probe::create(0.5f, &record)));
    headless::step(16);
    // One update per frame: the ease adds none and drops none. Frame 16 of 32 is the fraction 0.5,
    // which the probe sees as 0.03125.
    ASSERT_EQ(record.updates.size(), 16u);
    EXPECT_NEAR(record.updates.back(), 0.03125f, 1e-6f);
    headless::step(16);
    EXPECT_EQ(record.updates.back(), 1.0f);
    // The ease must pass its own end on to the inner action, once.
    EXPECT_EQ(record.stops, 1);
}

// Back in-out leaves [0, 1] on both sides: 1 s at 1/64 gives f = −0.0997 at frame 16 and 1.0997 at frame 48,
// and every action applies its formula to that fraction, past its end value as well as before its start.
TEST_F(ActionTest, EasedActionsFollowTheirCurveBeyondBothEnds)
{
    struct Case {
        const char* name;
        std::function<engine::ActionInterval*()> make;
        std::function<float(const engine::Node*)> read;
    };
    // Each case is scaled so that its reading runs from 0 to 100 and one set of expected numbers
    // fits them all. Scale goes from 1 to 101, so its reader subtracts 1; the jump has height 0
    // and moves in a straight line.
    const Case cases[] = {
        {"move to", [] { return engine::MoveTo::create(1.0f, {100, 0}); },
         [](const engine::Node* n) { return n->getPositionX(); }},
        {"move by", [] { return engine::MoveBy::create(1.0f, {100, 0}); },
         [](const engine::Node* n) { return n->getPositionX(); }},
        {"jump to", [] { return engine::JumpTo::create(1.0f, {100, 0}, 0.0f, 1); },
         [](const engine::Node* n) { return n->getPositionX(); }},
        {"scale to", [] { return engine::ScaleTo::create(1.0f, 101.0f); },
         [](const engine::Node* n) { return n->getScaleY() - 1.0f; }},
        {"rotate to", [] { return engine::RotateTo::create(1.0f, 100.0f); },
         [](const engine::Node* n) { return n->getRotation(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* target = engine::Node::create();
        scene->addChild(target);
        target->runAction(engine::EaseBackInOut::create(c.make()));
        headless::step(16);
        // The curve's value times 100. A fraction clamped to [0, 1] would give 0 here and 100 at
        // the next check.
        EXPECT_NEAR(c.read(target), -9.968184f, 1e-3f);
        headless::step(32);
        EXPECT_NEAR(c.read(target), 109.968184f, 1e-3f);
        headless::step(16);
        // Frame 64 is the end, where the overshoot is gone and the value must be exact.
        EXPECT_EQ(c.read(target), 100.0f);
    }
}

TEST_F(ActionTest, RunningStartsAtOnceAndTheFirstStepAddsAFullFrame)
{
    Probe::Record& record = newRecord();
    node->runAction(Probe::create(1.0f, &record));
    // The start happens inside runAction itself, before a frame has passed, and without an update.
    EXPECT_EQ(record.starts, 1);
    EXPECT_TRUE(record.updates.empty());
    headless::step();
    ASSERT_EQ(record.updates.size(), 1u);
    // The first frame counts in full; it is not used up as a zero-length start frame.
    EXPECT_EQ(record.updates[0], 1.0f / 64);
}

// Each case wraps a probe in some way and then ends it in some way. Whatever the route, starts and
// stops must balance.
TEST_F(ActionTest, StopRunsExactlyOnceOnEveryWayAnActionEnds)
{
    struct Case {
        const char* name;
        // wrap returns the outermost action, which is what end receives. In the composite cases
        // that is not the probe.
        std::function<engine::Action*(Probe*)> wrap;
        std::function<void(engine::Node*, engine::Action*)> end;
    };
    const auto nothing = [](engine::Node*, engine::Action*) {};
    // The sequence's 0.1 s delay is over at frame 7 (7/64 ≈ 0.109), so its probe has started
    // before end is called after frame 8. The tag is set on the probe directly because there it is
    // the action that the node runs.
    const Case cases[] = {
        {"finishes", [](Probe* p) { return p; }, nothing},
        {"stop one", [](Probe* p) { return p; }, [](engine::Node* n, engine::Action* a) { n->stopAction(a); }},
        {"stop by tag",
         [](Probe* p) {
             p->setTag(4);
             return p;
         },
         [](engine::Node* n, engine::Action*) { n->stopActionByTag(4); }},
        {"stop all", [](Probe* p) { return p; }, [](engine::Node* n, engine::Action*) { n->stopAllActions(); }},
        {"cleanup", [](Probe* p) { return p; }, [](engine::Node* n, engine::Action*) { n->cleanup(); }},
        {"removal with cleanup", [](Probe* p) { return p; },
         [](engine::Node* n, engine::Action*) { n->removeFromParent(); }},
        {"parent removed", [](Probe* p) { return p; },
         [](engine::Node* n, engine::Action*) { n->getParent()->removeFromParent(); }},
        {"inside a sequence", [](Probe* p) { return engine::Sequence::create(engine::DelayTime::create(0.1f), p); },
         [](engine::Node* n, engine::Action*) { n->stopAllActions(); }},
        {"inside a spawn", [](Probe* p) { return engine::Spawn::create(p, engine::DelayTime::create(2.0f)); },
         [](engine::Node* n, engine::Action*) { n->stopAllActions(); }},
        {"inside a repeat", [](Probe* p) { return engine::Repeat::create(p, 3); },
         [](engine::Node* n, engine::Action*) { n->stopAllActions(); }},
        {"inside repeat forever", [](Probe* p) { return engine::RepeatForever::create(p); },
         [](engine::Node* n, engine::Action*) { n->stopAllActions(); }},
        {"inside an ease", [](Probe* p) { return engine::EaseSineOut::create(p); },
         [](engine::Node* n, engine::Action*) { n->stopAllActions(); }},
        {"targeted", [](Probe* p) { return engine::TargetedAction::create(engine::Node::create(), p); },
         [](engine::Node* n, engine::Action*) { n->stopAllActions(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* holder = engine::Node::create();
        // The extra references keep both nodes alive through the cases that remove them from the
        // tree, so the target can still be asked for its running actions afterwards.
        holder->retain();
        engine::Node* target = engine::Node::create();
        target->retain();
        holder->addChild(target);
        scene->addChild(holder);
        Probe::Record& record = newRecord();
        engine::Action* action = target->runAction(c.wrap(Probe::create(0.25f, &record)));
        // Frame 8 is halfway through the probe's 0.25 s, so the end functions hit it while it is
        // running.
        headless::step(8);
        c.end(target, action);
        // Enough frames for the untouched probe to finish, and for a stopped one to show any late
        // update or second stop.
        headless::step(40);
        EXPECT_EQ(record.starts, record.stops);
        EXPECT_GE(record.stops, 1);
        // Matched by the case's name, so renaming that case in the table brings the strict count
        // into force for it.
        if (std::string(c.name) != "inside repeat forever") {
            EXPECT_EQ(record.stops, 1);
        }
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
        // After the parent removed case the holder has already left the scene when this runs. The
        // two releases match the retains above.
        holder->removeFromParent();
        holder->release();
        target->release();
    }
}

// Puts its target back where it started when stopped, also early.
class Shake : public engine::ActionInterval {
public:
    static Shake* create(float duration)
    {
        auto* shake = new Shake();
        shake->initWithDuration(duration);
        shake->autorelease();
        return shake;
    }
    // The origin is taken at the start, not at creation, because a node may move between the two,
    // for example while earlier elements of a sequence run.
    void startWithTarget(engine::Node* target) override
    {
        ActionInterval::startWithTarget(target);
        origin_ = target->getPosition();
    }
    // Holds the target 3 to the right of its origin until the fraction reaches 1, then puts it
    // back.
    void update(float t) override { getTarget()->setPosition(origin_ + Vec2(t < 1.0f ? 3.0f : 0.0f, 0)); }
    // Restores the position before the base class stops, while the target is still needed.
    void stop() override
    {
        getTarget()->setPosition(origin_);
        ActionInterval::stop();
    }

private:
    Vec2 origin_;
};

TEST_F(ActionTest, CustomIntervalActionsWorkAloneAndInsideComposites)
{
    node->setPosition(10, 10);
    node->runAction(Shake::create(1.0f));
    headless::step(3);
    EXPECT_EQ(node->getPosition(), Vec2(13, 10));
    // Stopped after 3 of 64 frames, so the restored position can only come from stop, not from a
    // final update.
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));

    // The shake has to put the node back before the move takes its start position. Otherwise x
    // would end at 13 instead of 10.
    node->runAction(engine::Sequence::create(Shake::create(0.25f), engine::MoveBy::create(0.25f, {0, 10})));
    headless::step(32);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
}

TEST_F(ActionTest, SequenceRunsDueElementsInOneStepAndPassesLeftoverTime)
{
    std::vector<std::string> calls;
    std::vector<std::uint64_t> frames;
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25f), engine::CallFunc::create([&] {
            calls.push_back("remove filter");
            frames.push_back(currentFrame());
        }),
        engine::DelayTime::create(0.0f), engine::CallFunc::create([&] {
            calls.push_back("add filter");
            frames.push_back(currentFrame());
        }),
        nullptr));
    headless::step(20);
    ASSERT_EQ(calls, (std::vector<std::string>{"remove filter", "add filter"}));
    // The zero-length delay costs no frame, so both callbacks run in the same step.
    EXPECT_EQ(frames[0], frames[1]);

    // Time left over when an element ends goes to the next one in the same step.
    engine::Node* mover = engine::Node::create();
    scene->addChild(mover);
    // The first move lasts 3/128 s, one and a half frames. Two frames are 4/128 s, so 1/128 s is
    // left for the second move: 64 · 1/128 = 0.5.
    mover->runAction(engine::Sequence::create(engine::MoveBy::create(3.0f / 128, {64, 0}),
                                              engine::MoveBy::create(1.0f, {0, 64})));
    headless::step(2);
    EXPECT_EQ(mover->getPosition(), Vec2(64, 0.5f));

    // Each element captures its start state when it starts.
    engine::Node* later = engine::Node::create();
    scene->addChild(later);
    later->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f), engine::MoveTo::create(0.25f, {8, 8})));
    headless::step(8);
    // Moved during the delay, before the second element starts. 24 frames in, the move is half
    // done from (100, 100) to (8, 8), which gives 54. A start captured at creation would give 4.
    later->setPosition(100, 100);
    headless::step(16);
    EXPECT_EQ(later->getPosition(), Vec2(54, 54));
}

TEST_F(ActionTest, SpawnUpdatesItsElementsInListOrderSoTheLaterOneWins)
{
    // Halfway, the first element writes 1.5 and the second 2, so the reading shows which one wrote
    // last.
    node->runAction(engine::Spawn::create(engine::ScaleTo::create(0.25f, 2.0f), engine::ScaleTo::create(0.25f, 3.0f)));
    headless::step(8);
    // The second element, started from scale 1 like the first, writes last.
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    headless::step(8);
    EXPECT_EQ(node->getScale(), 3.0f);

    Probe::Record& shorter = newRecord();
    Probe::Record& longer = newRecord();
    node->runAction(engine::Spawn::create(Probe::create(0.25f, &shorter), Probe::create(0.5f, &longer)));
    headless::step(32);
    // Once finished, the shorter element gets no more updates although the spawn runs on for 16
    // frames.
    ASSERT_EQ(shorter.updates.size(), 16u);
    EXPECT_EQ(shorter.updates.back(), 1.0f);
    EXPECT_EQ(shorter.stops, 1);
    EXPECT_EQ(longer.updates.size(), 32u);
}

TEST_F(ActionTest, RepeatRestartsEachRoundAndForeverRestartsOncePerStep)
{
    Probe::Record& rounds = newRecord();
    node->runAction(engine::Repeat::create(Probe::create(0.25f, &rounds), 3));
    // Three rounds of 16 frames, with no frame lost between rounds.
    headless::step(48);
    EXPECT_EQ(rounds.starts, 3);
    EXPECT_EQ(rounds.stops, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    engine::Node* pulse = engine::Node::create();
    scene->addChild(pulse);
    pulse->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.25f, {16, 0})));
    headless::step(40);
    // 40 frames are two full rounds of 16 and half of a third. Each round starts from where the
    // last one ended.
    EXPECT_EQ(pulse->getPosition(), Vec2(16 * 2 + 8, 0));
    EXPECT_EQ(pulse->getNumberOfRunningActions(), 1u);

    // Repeating an instant: once per step, never more.
    int calls = 0;
    engine::Node* caller = engine::Node::create();
    scene->addChild(caller);
    caller->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::CallFunc::create([&] { ++calls; }), engine::DelayTime::create(0.0f))));
    // The repeated sequence takes no time at all, so without the limit of one restart a step it
    // would loop without end inside a single step.
    headless::step(5);
    EXPECT_EQ(calls, 5);
}

// Stopping from within a callback takes effect at once for the node's other actions, but the
// sequence that made the call still completes its current step.
TEST_F(ActionTest, StopAllFromInsideAnOwnActionLetsTheExecutingStepFinish)
{
    Probe::Record& other = newRecord();
    std::vector<std::string> calls;
    node->runAction(engine::Sequence::create(engine::CallFunc::create([&] {
                                                 calls.push_back("spin over");
                                                 node->stopAllActions();
                                                 // Run after the stop, so it survives it, but it gets
                                                 // its first step only in the next frame.
                                                 node->runAction(engine::CallFunc::create([&] { calls.push_back("next spin"); }));
                                             }),
                                             engine::CallFunc::create([&] { calls.push_back("refresh"); }),
                                             engine::MoveBy::create(1.0f, {5, 0})));
    // Run second, so its turn would come after the sequence has already stopped everything.
    node->runAction(Probe::create(1.0f, &other));
    headless::step();
    // The stopped probe runs after the sequence in this frame but gets no step at all.
    EXPECT_TRUE(other.updates.empty());
    EXPECT_EQ(other.stops, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"spin over", "refresh"}));
    // The step it was in finished (the move got its first frame), and no other follows.
    EXPECT_EQ(node->getPositionX(), 5.0f / 64);
    headless::step();
    EXPECT_EQ(calls, (std::vector<std::string>{"spin over", "refresh", "next spin"}));
    // Unchanged since the last frame, which shows that the stopped sequence got no further step.
    EXPECT_EQ(node->getPositionX(), 5.0f / 64);
}

// Counts its destruction and its stop, and checks its target is alive then.
class StopWatch : public engine::ActionInterval {
public:
    static StopWatch* create(float duration, int* stops, int* destroyed)
    {
        auto* watch = new StopWatch();
        watch->initWithDuration(duration);
        watch->stops_ = stops;
        watch->destroyed_ = destroyed;
        watch->autorelease();
        return watch;
    }
    ~StopWatch() override { ++*destroyed_; }
    void update(float) override {}
    void stop() override
    {
        // Checks the order: the action must be stopped before it is destroyed.
        EXPECT_EQ(*destroyed_, 0);
        getTarget()->getPosition();
        ++*stops_;
        ActionInterval::stop();
    }

private:
    int* stops_ = nullptr;
    int* destroyed_ = nullptr;
};

// The callback removes the parent of the node whose action is executing. Node and action must stay
// alive until that step is over, then be stopped and freed before step returns.
TEST_F(ActionTest, RemovingTheNodeFromItsOwnActionStopsItAfterTheStep)
{
    engine::Node* overlay = enginetest::TrackedNode::create(&destroyed);
    engine::Node* coin = enginetest::TrackedNode::create(&destroyed);
    overlay->addChild(coin);
    scene->addChild(overlay);
    int stops = 0;
    int destroyedActions = 0;
    // −1 means that the callback never ran, so a later 0 is a real reading.
    int stopsSeenInStep = -1;
    float scaledTo = 0.0f;
    auto* watch = StopWatch::create(1.0f, &stops, &destroyedActions);
    // The watch comes first in the spawn and is still running when the sequence removes the nodes,
    // so its stop must be put off until the step ends.
    coin->runAction(engine::Spawn::create(
        watch, engine::Sequence::create(engine::CallFunc::create([&] {
                                            overlay->removeFromParent();
                                            stopsSeenInStep = stops;
                                        }),
                                        engine::CallFuncN::create([&](engine::Node* self) {
                                            // Runs after the removal, in the same step, and uses
                                            // the node to show that it still works.
                                            self->setScale(2.0f);
                                            scaledTo = self->getScale();
                                        }))));
    headless::step();
    EXPECT_EQ(stopsSeenInStep, 0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(scaledTo, 2.0f);
    EXPECT_EQ(destroyedActions, 1);
    // Overlay and coin are both gone: nothing keeps a reference to either after the step.
    EXPECT_EQ(destroyed, 2);
}

TEST_F(ActionTest, NodesStepInTheOrderTheyGotTheirFirstActionAndActionsInRunOrder)
{
    std::vector<std::string> steps;
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    scene->addChild(a);
    scene->addChild(b);
    const auto call = [&steps](std::string what) {
        // The text is copied into the callback, which runs long after this helper has returned.
        return engine::CallFunc::create([&steps, what] { steps.push_back(what); });
    };
    b->runAction(call("b1"));
    a->runAction(call("a1"));
    b->runAction(call("b2"));
    headless::step();
    // a joined the scene first, but b was given an action first, so both of b's actions run before
    // a's.
    EXPECT_EQ(steps, (std::vector<std::string>{"b1", "b2", "a1"}));

    // b lost all its actions; getting new ones puts it last.
    steps.clear();
    a->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), call("a2")));
    b->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), call("b3")));
    headless::step(40);
    EXPECT_EQ(steps, (std::vector<std::string>{"a2", "b3"}));
}

TEST_F(ActionTest, EqualDurationsRunOnOneNodeFinishInOneFrameInRunOrder)
{
    std::vector<std::pair<int, std::uint64_t>> lines;
    for (int i = 0; i < 50; ++i) {
        // 0.1 s ends in frame 7 for all of them. The index is captured by value, since the loop
        // variable has moved on by then.
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                 engine::CallFunc::create([&lines, i] { lines.emplace_back(i, currentFrame()); })));
    }
    headless::step(10);
    ASSERT_EQ(lines.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(lines[i].first, i);
        EXPECT_EQ(lines[i].second, lines[0].second);
    }
}

TEST_F(ActionTest, InstantActionsShowHideAndRemove)
{
    engine::Node* flash = enginetest::TrackedNode::create(&destroyed);
    scene->addChild(flash);
    // Each 0.02 s delay is more than one frame (0.0156 s). The delays end at 0.02 and 0.04 s,
    // which fall in frames 2 and 3, so each frame shows one change.
    flash->runAction(engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(0.02f),
                                              engine::Show::create(), engine::DelayTime::create(0.02f),
                                              engine::RemoveSelf::create()));
    headless::step();
    EXPECT_FALSE(flash->isVisible());
    headless::step();
    EXPECT_TRUE(flash->isVisible());
    headless::step();
    // The pointer to the node must not be used from here on.
    EXPECT_EQ(destroyed, 1);
}

// A node with a percentage, like a progress timer.
class Gauge : public engine::Node, public engine::ProgressTarget {
public:
    float getPercentage() const override { return percentage_; }
    void setPercentage(float percentage) override { percentage_ = percentage; }

private:
    // Starts above zero so that the test can tell a run from the current value apart from one that
    // begins at 0.
    float percentage_ = 20.0f;
};

TEST_F(ActionTest, ProgressDrivesAPercentageAndIsALoggedNoOpElsewhere)
{
    auto* gauge = engine::createWithInit<Gauge>();
    scene->addChild(gauge);
    gauge->runAction(engine::ProgressTo::create(0.5f, 60.0f));
    headless::step(16);
    // Halfway from 20 to 60.
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 40.0f);
    headless::step(16);
    EXPECT_EQ(gauge->getPercentage(), 60.0f);

    // A plain node has no percentage to drive. The action may run its full time there, and the
    // only trace asked for is the log message.
    node->runAction(engine::ProgressTo::create(0.5f, 60.0f));
    headless::step(40);
    EXPECT_TRUE(logged("not a progress timer"));
}

TEST_F(ActionTest, AnActionRunsOnOneNodeAtATime)
{
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    auto* move = engine::MoveBy::create(0.25f, {10, 0});
    node->runAction(move);
    // The move still belongs to the first node, so this second run is refused and logged, and the
    // other node gets nothing.
    other->runAction(move);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(logged("one node at a time"));
    // The null that ends the list in an earlier test is accepted. Here, with a null between two
    // elements, create returns no sequence instead of a shortened one.
    EXPECT_EQ(engine::Sequence::create(move, nullptr, move), nullptr);
}

}  // namespace
