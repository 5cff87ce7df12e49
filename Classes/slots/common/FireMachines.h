// The symbol ids that machines 1 and 2 share; their tables differ.
#pragma once

#include "slots/common/MachineMath.h"

namespace vornhalt::slots::fire_machines {

enum SymbolMark : int {
    kBlank = 0,
    kFireTrigger = 9,
    kExperience = 10,
    kWild = 11,
    kScatter = 12,
    kBonus = 13,  // machine 1's egg
    kFire = 14,
};

struct Math : FireMachineMath<SymbolRoles{.wild = kWild,
                                          .scatter = kScatter,
                                          .bonus = kBonus,
                                          .experience = kExperience,
                                          .fireTrigger = kFireTrigger,
                                          .fire = kFire}> {};

}  // namespace vornhalt::slots::fire_machines
