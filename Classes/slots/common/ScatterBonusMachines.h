// The symbol ids and tables that machines 4, 7 and 8 share: experience, scatter and bonus are their only
// window features.
#pragma once

#include "slots/common/MachineMath.h"

#include <array>

namespace vornhalt::slots::scatter_bonus_machines {

enum SymbolMark : int {
    kBlank = 0,
    kExperience = 9,
    kWild = 10,
    kScatter = 11,
    kBonus = 12,
};

struct Math
    : LaterMachineMath<SymbolRoles{.wild = kWild, .scatter = kScatter, .bonus = kBonus, .experience = kExperience}> {
    static constexpr std::array<FeatureCall, 3> featureCalls = {{
        {kExperience, "1, 2", 2, 7},
        {kScatter, "3, 4, 5", 3, 1},
        {kBonus, "3, 4, 5", 3, 1},
    }};
};

}  // namespace vornhalt::slots::scatter_bonus_machines
