// Machine 1's slot math: the fire machines' symbols, with the wild drawn two cells tall and an egg bonus
// from one egg up.
#pragma once

#include "slots/common/FireMachines.h"
#include "slots/common/MathNames.h"

#include <array>

namespace vornhalt::slots1 {

using SymbolMark = slots::fire_machines::SymbolMark;
using enum slots::fire_machines::SymbolMark;

struct Traits : slots::fire_machines::Math {
    static constexpr int machine = 1;
    // The wild is the only double-height symbol; a strip holds at most one, so a draw never replaces it.
    static constexpr std::array<int, 1> doubleHeightIds = {kWild};
    static constexpr std::array<slots::FeatureCall, 4> featureCalls = {{
        {kExperience, "1, 2", 2, 1},
        {kScatter, "3, 4, 5", 3, 1},
        {kFireTrigger, "3, 4, 5", 3, 1},
        {kBonus, "1, 2, 3", 3, 1},
    }};
};

}  // namespace vornhalt::slots1

SLOT_MACHINE_MATH(slots1);
