/*
 * Steps the headless engine frame by frame and compares when things become visible during a spin
 * with a fixed schedule. A test starts a spin, builds a SpinTimeline at once, and hands it the
 * expected events; after each frame the timeline looks at the reels, the log, the audio recorder
 * and the observer, and stamps an event the first time it shows. The list then goes to
 * expectOnTime. The spin-over time depends on the result, so it is filled in only after the run.
 * Fire spins have overlays and other times, so their test keeps its own loop.
 */
#include "machine_test_support.h"

#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace view_test;

// What a spin does and when, as seen from outside after every frame.
struct Event {
    std::string name;
    double expected;  // seconds after the spin was accepted
    // Negative means not seen yet; 0.0 is a valid time.
    double seen = -1.0;
};

// Steps frame by frame and notes the first frame in which each probe holds.
template <class V>
class SpinTimeline {
public:
    // Must be built right after the spin is accepted: the current frame becomes time zero, and
    // whatever the log, the observer and the recorder already hold is skipped. Observer and log
    // are kept by reference and have to outlive the timeline.
    SpinTimeline(slots::SlotMachine<V>* machine, const RecordingObserver& observer, const slot_test::LogCapture& log)
        : machine_(machine), observer_(observer), log_(log), start_(engine::headless::frameCount()),
          observedCalls_(observer.calls.size()), logLines_(log.lines.size()),
          effects_(engine::AudioEngine::getInstance()->getRecorder()->getCalls().size())
    {
    }

    // Runs until the spin-over call (or the frame limit) and returns the events with the times seen.
    std::vector<Event> run(std::vector<Event> events, const std::string& spinOverName, int maxFrames = 600)
    {
        events_ = std::move(events);
        // A spin-over name that is not in the list never counts as seen, so the loop would then
        // run all maxFrames.
        for (int frame = 0; frame < maxFrames && !seen(spinOverName); ++frame) {
            engine::headless::step();
            probe();
        }
        return events_;
    }

private:
    bool seen(const std::string& name) const
    {
        for (const Event& event : events_) {
            if (event.name == name) {
                return event.seen >= 0.0;
            }
        }
        return false;
    }

    // Keeps the first sighting only, since a state such as a risen reel holds for many frames.
    // Names that are not in the list are ignored.
    void note(const std::string& name)
    {
        for (Event& event : events_) {
            if (event.name == name && event.seen < 0.0) {
                event.seen = static_cast<double>(engine::headless::frameCount() - start_) * kDt;
            }
        }
    }

    // Reel position and scheduling are states and are looked at anew each frame. Log, audio and
    // observer are growing lists, each read on from a stored index, so an entry is handled once,
    // in the frame that added it.
    void probe()
    {
        for (int i = 0; i < 5; ++i) {
            auto* reel = machine_->reels[static_cast<std::size_t>(i)];
            if (reel->getPositionY() > 120.0f) {
                note("rise " + std::to_string(i));
            }
            const std::vector<engine::ScheduleKey> keys = engine::headless::scheduledKeys(reel);
            if (std::find(keys.begin(), keys.end(), engine::ScheduleKey::updateKey()) != keys.end()) {
                note("scroll " + std::to_string(i));
            }
        }
        for (; logLines_ < log_.lines.size(); ++logLines_) {
            const std::string& line = log_.lines[logLines_];
            if (line.rfind(">> reel id:", 0) == 0) {
                // The prefix is 11 characters long, so what remains is the reel number: \">> reel
                // id:2\" becomes \"stop 2\".
                note("stop " + line.substr(11));
            }
        }
        const auto& calls = engine::AudioEngine::getInstance()->getRecorder()->getCalls();
        for (; effects_ < calls.size(); ++effects_) {
            if (calls[effects_].kind == engine::AudioCall::Kind::PlayEffect) {
                // Effects are numbered in the order they are played, not by reel. An additional
                // effect between the stops would shift the later numbers; those from 5 on match no
                // event.
                note("sound " + std::to_string(sounds_++));
            }
        }
        for (; observedCalls_ < observer_.calls.size(); ++observedCalls_) {
            note(observer_.calls[observedCalls_].name);
        }
    }

    slots::SlotMachine<V>* machine_;
    const RecordingObserver& observer_;
    const slot_test::LogCapture& log_;
    std::uint64_t start_;
    std::size_t observedCalls_;
    std::size_t logLines_;
    std::size_t effects_;
    int sounds_ = 0;
    std::vector<Event> events_;
};

// Reel i rises from 0.1 i, scrolls from 0.3 + 0.1 i, stops at 1.5 + 0.4 i and sounds 0.3 s later; the
// result comes at 3.8.
std::vector<Event> turningSpinEvents()
{
    // For the last reel, i = 4, this gives rise 0.4, scroll 0.7, stop 3.1 and sound 3.4, so the
    // result at 3.8 follows 0.4 s after the last sound.
    std::vector<Event> events;
    for (int i = 0; i < 5; ++i) {
        events.push_back({"rise " + std::to_string(i), 0.1 * i});
        events.push_back({"scroll " + std::to_string(i), 0.3 + 0.1 * i});
        events.push_back({"stop " + std::to_string(i), 1.5 + 0.4 * i});
        events.push_back({"sound " + std::to_string(i), 1.8 + 0.4 * i});
    }
    events.push_back({"onWin", 3.8});
    return events;
}

// Every event within one frame of its time, and any two events further apart than two frames in their order.
void expectOnTime(const std::vector<Event>& events, const std::string& context)
{
    for (const Event& event : events) {
        // An event that never came would still hold -1, so it ends the check here, before its time
        // is compared.
        ASSERT_GE(event.seen, 0.0) << context << ": " << event.name << " never came";
        EXPECT_LE(std::abs(event.seen - event.expected), kDt + 1e-6)
            << context << ": " << event.name << " at " << event.seen << " instead of " << event.expected;
    }
    for (const Event& a : events) {
        for (const Event& b : events) {
            // Each event may be off by one frame, so two that lie closer than this may swap or
            // coincide. Scroll 0 and rise 3 are both due at 0.3, and no order is asked of them.
            if (a.expected + 2.0 * kDt < b.expected) {
                EXPECT_LT(a.seen, b.seen) << context << ": " << a.name << " and " << b.name << " out of order";
            }
        }
    }
}

// The type is used directly as the index, so the names must stand in the order of the spin type
// values, and only 0 to 3 are valid.
const char* spinOverOf(int type)
{
    static const char* const names[] = {"onSpinOver", "onAutoSpinOver", "onFreeSpinOver", "onFireSpinOver"};
    return names[type];
}

template <class V>
class SpinTimelineOfEachMachine : public MachineStage {};
TYPED_TEST_SUITE(SpinTimelineOfEachMachine, AllViews, ViewName);

TYPED_TEST(SpinTimelineOfEachMachine, ReelsRiseScrollStopAndSoundOnTimeThenTheResultAndTheSpinOver)
{
    using V = TypeParam;
    for (const int type : {slots::kNormalSpin, slots::kAutoSpin, slots::kFreeSpin}) {
        srand48(4000 + type);
        // The fixture is a base class that depends on the type parameter, so its members need
        // this->, and the template call needs the extra keyword.
        auto* machine = this->template addMachine<V>();
        ASSERT_EQ(machine->spin(4, type), slots::kSpinStarted);
        SpinTimeline<V> timeline(machine, this->observer, this->log);
        std::vector<Event> events = turningSpinEvents();
        // The 0.0 only holds the place until the result is known. This event must stay last,
        // because the time is later written through events.back().
        events.push_back({spinOverOf(type), 0.0});
        events = timeline.run(events, spinOverOf(type));
        // The spin-over call comes after the time the presentation announced.
        const ObservedCall win = this->observer.named("onWin").back();
        // A win adds 1.5 s to the announced delay. No win and no delay gives 3.8 + 0.5 = 4.3; a
        // win with a delay of 1.0 gives 6.8.
        events.back().expected = 3.8 + win.delay + (win.value != 0 ? 1.5 : 0.0) + 0.5;
        expectOnTime(events, "machine " + std::to_string(V::Math::machine) + ", type " + std::to_string(type));
        // The next type gets a new machine, so this one leaves the stage first. The observer stays
        // and collects the calls of all three spins, which is why the last onWin is the one read
        // above.
        machine->removeFromParent();
        engine::headless::step();
    }
}

TYPED_TEST(SpinTimelineOfEachMachine, ASpinAskedForFromTheSpinOverCallRunsItsWholeTimeline)
{
    using V = TypeParam;
    srand48(77);
    auto* machine = this->template addMachine<V>();
    int secondCode = -1;
    this->observer.onSpinOverHook = [&](const std::string& name) {
        // The check for -1 lets the callback ask for one further spin only. The types differ, so
        // the end of the second spin has a name of its own.
        if (name == "onAutoSpinOver" && secondCode == -1) {
            secondCode = machine->spin(4, slots::kFreeSpin);
        }
    };
    ASSERT_EQ(machine->spin(4, slots::kAutoSpin), slots::kSpinStarted);
    ASSERT_TRUE(engine::headless::stepUntil([&] { return secondCode != -1; }, 600));
    ASSERT_EQ(secondCode, slots::kSpinStarted);

    // The second spin began inside the frame of the callback: its time counts from the next frame.
    SpinTimeline<V> timeline(machine, this->observer, this->log);
    std::vector<Event> events = turningSpinEvents();
    events.push_back({"onFreeSpinOver", 0.0});
    events = timeline.run(events, "onFreeSpinOver");
    const ObservedCall win = this->observer.named("onWin").back();
    events.back().expected = 3.8 + win.delay + (win.value != 0 ? 1.5 : 0.0) + 0.5;
    expectOnTime(events, "after the auto spin");
}

template <class V>
class FireSpinTimeline : public MachineStage {};
using FireMachines = ::testing::Types<slots1::ViewTraits, slots2::ViewTraits>;
TYPED_TEST_SUITE(FireSpinTimeline, FireMachines, ViewName);

TYPED_TEST(FireSpinTimeline, OverlaysSlideInTheResultComesAtThreeAndTheOverlaysGoAfterSix)
{
    using V = TypeParam;
    // The seed has to lead to a fire spin with a win line, since the test expects that line to
    // appear and to go.
    srand48(5);
    auto* machine = this->template addMachine<V>();
    int fireCode = -1;
    this->observer.onSpinOverHook = [&](const std::string& name) {
        // The fire spin ends with onFireSpinOver, so this condition cannot start another one.
        if (name == "onSpinOver") {
            fireCode = machine->spin(10, slots::kFireSpin);
        }
    };
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    ASSERT_TRUE(engine::headless::stepUntil([&] { return fireCode != -1; }, 600));
    ASSERT_EQ(fireCode, slots::kSpinStarted);

    const std::uint64_t start = engine::headless::frameCount();
    std::map<int, double> shown;
    std::map<int, double> gone;
    double presented = -1.0;
    double over = -1.0;
    double lineShown = -1.0;
    double lineCleared = -1.0;
    const std::size_t callsBefore = this->observer.calls.size();
    // The last overlay goes at 6.3 + 0.3 * 4 = 7.5 s; at 60 frames a second these frames cover 8
    // s.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        engine::headless::step();
        const double now = this->secondsSince(start);
        for (int i = 0; i < 5; ++i) {
            engine::Node* fire = machine->reels[static_cast<std::size_t>(i)]->container->getChildByTag(11);
            if (fire != nullptr && shown.count(i) == 0) {
                shown[i] = now;
            }
            // Before the slide in there is no overlay either, so one counts as gone only after it
            // was shown.
            if (fire == nullptr && shown.count(i) != 0 && gone.count(i) == 0) {
                gone[i] = now;
            }
        }
        const bool lineOnScreen = machine->animateLayer->getChildrenCount() != 0;
        if (lineOnScreen && lineShown < 0.0) {
            lineShown = now;
        }
        if (!lineOnScreen && lineShown >= 0.0 && lineCleared < 0.0) {
            lineCleared = now;
        }
        // The calls since the start are scanned again each frame; the checks for a negative time
        // keep the first sighting.
        for (std::size_t c = callsBefore; c < this->observer.calls.size(); ++c) {
            const std::string& name = this->observer.calls[c].name;
            if (name == "onWin" && presented < 0.0) {
                presented = now;
            }
            if (name == "onFireSpinOver" && over < 0.0) {
                over = now;
            }
        }
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(shown[i], 0.3 * i, kDt + 1e-6) << "overlay " << i;
        // Removed at the end of its 0.3 s slide out, which starts at 6.0 + 0.3 i.
        EXPECT_NEAR(gone[i], 6.3 + 0.3 * i, kDt + 1e-6) << "overlay " << i;
    }
    EXPECT_NEAR(presented, 3.0, kDt + 1e-6);
    // The spin is reported over one second before the first overlay starts to leave, so overlays
    // and win line are still on screen at this call.
    EXPECT_NEAR(over, 5.0, kDt + 1e-6);
    // The win line of the fire spin stays until the first overlay begins to slide out.
    EXPECT_NEAR(lineShown, 3.1, kDt + 1e-6);
    EXPECT_NEAR(lineCleared, 6.0, kDt + 1e-6);
}

}  // namespace
