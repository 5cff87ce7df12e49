// Machine 2's slot math: the fire machines' symbols, with symbol 8 drawn two cells tall and paying less,
// its single copies on reels 0 and 1, and no scripted first window.
#pragma once

#include "slots/common/FireMachines.h"
#include "slots/common/MathNames.h"

#include <array>

namespace vornhalt::slots2 {

using SymbolMark = slots::fire_machines::SymbolMark;
using enum slots::fire_machines::SymbolMark;

struct Traits : slots::fire_machines::Math {
    static constexpr int machine = 2;
    // Symbol 8 is drawn two cells tall; the wild is not.
    static constexpr std::array<int, 1> doubleHeightIds = {8};
    static constexpr std::array<slots::SingleCopy, 2> singleCopies = {{{0, 2}, {1, 4}}};
    // Symbol 8 pays 10, 20 and 50 here, not 10, 50 and 100.
    static constexpr std::array<slots::PaytableCall, 10> paytable = slots::firePaytable(
        roles, slots::withRow(slots::kPlainSymbolPays, {8, slots::NORMAL, "3,4,5", "10, 20, 50", 3}));
    static constexpr std::array<slots::FeatureCall, 4> featureCalls = {{
        {kExperience, "1, 2", 2, 1},
        {kScatter, "3, 4, 5", 3, 1},
        {kFireTrigger, "3, 4, 5", 3, 1},
        {kBonus, "3, 4, 5", 3, 1},
    }};
    // Machine 2 never shows the scripted first window; the queue is left for the other machines.
    static constexpr bool readsScriptedWindow = false;
};

}  // namespace vornhalt::slots2

SLOT_MACHINE_MATH(slots2);
