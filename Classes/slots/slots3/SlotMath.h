// Machine 3's slot math: its symbol ids with a puzzle symbol, its window-feature list, and feature rows
// that count from their number of cells up.
#pragma once

#include "slots/common/MachineMath.h"
#include "slots/common/MathNames.h"

#include <array>

namespace vornhalt::slots3 {

enum SymbolMark : int {
    kBlank = 0,
    kExperience = 9,
    kWild = 10,
    kScatter = 11,
    kBonus = 12,
    kPuzzle = 13,
};

struct Traits : slots::LaterMachineMath<slots::SymbolRoles{.wild = kWild,
                                                          .scatter = kScatter,
                                                          .bonus = kBonus,
                                                          .experience = kExperience,
                                                          .puzzle = kPuzzle}> {
    static constexpr int machine = 3;
    static constexpr std::array<int, 3> doubleHeightIds = {8, kWild, kPuzzle};
    static constexpr std::array<slots::FeatureCall, 4> featureCalls = {{
        {kExperience, "1, 2", 2, 7},
        {kScatter, "3, 4, 5", 3, 1},
        {kPuzzle, "1", 1, 11},
        {kBonus, "3, 4, 5", 3, 1},
    }};
    // A feature row counts when the window holds at least its count of the symbol.
    static constexpr slots::FeatureTest featureTest = slots::FeatureTest::CountAtLeast;
};

}  // namespace vornhalt::slots3

SLOT_MACHINE_MATH(slots3);
