// The stage of the machine layer tests: a headless engine with the stand-in resources, a machine scene's
// layout layer, a machine layer of any machine on it with a recording observer, and a frame-by-frame record
// of what the spin does when.
#pragma once

#include "view_test_support.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace view_test {

inline constexpr float kDt = 1.0f / 60.0f;

// Tests run a machine on the stage of a machine scene: a scene holding the 960 x 640 layout layer at the
// layout offsets, which holds the machine layer at its origin.
class MachineStage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A screen of this many pixels, with the design resolution start-up would choose for it.
    void useScreen(float width, float height);

    template <class V>
    slots::SlotMachine<V>* addMachine(bool observed = true)
    {
        slots::SlotMachine<V>* machine = slots::SlotMachine<V>::create();
        machine->observer = observed ? &observer : nullptr;
        layout->addChild(machine);
        return machine;
    }

    // The effects played so far, by file path.
    std::vector<std::string> effectsPlayed() const;
    // The frames run since the test's spin began.
    double secondsSince(std::uint64_t frame) const;

    slot_test::LogCapture log;
    RecordingObserver observer;
    engine::Scene* scene = nullptr;
    engine::Layer* layout = nullptr;
};

// A scripted first window: 20 ids row by row, taken by the next spin of every machine but machine 2.
void queueWindow(const slot_test::Rows& rows);

// A window that pays no line on any machine: reel 0 shows 5 and 6, reel 1 only 1s.
slot_test::Rows quietWindow();

// Writes a result into the machine as if its math had drawn it: the presentation and the reels' stop
// read it.
template <class V>
void injectResult(slots::SlotMachine<V>* machine, const slot_test::Rows& rows)
{
    writeWindow(machine->result, rows);
    for (auto* reel : machine->reels) {
        reel->window = machine->result.window;
        reel->reel.doubleRows.clear();
    }
}

}  // namespace view_test
