// A machine scene without a machine layer: its spins answer the codes a test queues, and the test plays the
// machine layer's part by calling the observer operations itself.
#pragma once

#include "GameEx.h"

#include <deque>
#include <vector>

namespace scene_test {

class ScriptedGame final : public GameEx {
public:
    static ScriptedGame* create() { return engine::createWithInit<ScriptedGame>(); }

    void setupBg() override {}
    void setupSlots() override { machineId = 4; }

    // The next queued code, 0 (started) when none is queued.
    int onSpin(int mode) override
    {
        modes.push_back(mode);
        if (codes.empty()) {
            return 0;
        }
        const int code = codes.front();
        codes.pop_front();
        return code;
    }

    void onChangeBet() override { ++betChanges; }

    std::deque<int> codes;
    int betChanges = 0;
    // The modes of every spin asked for, in order.
    std::vector<int> modes;
};

}  // namespace scene_test
