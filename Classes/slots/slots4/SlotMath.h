// Machine 4's slot math: the symbols and tables of machines 4, 7 and 8, with its own double-height symbols.
#pragma once

#include "slots/common/MathNames.h"
#include "slots/common/ScatterBonusMachines.h"

#include <array>

namespace vornhalt::slots4 {

using SymbolMark = slots::scatter_bonus_machines::SymbolMark;
using enum slots::scatter_bonus_machines::SymbolMark;

struct Traits : slots::scatter_bonus_machines::Math {
    static constexpr int machine = 4;
    static constexpr std::array<int, 3> doubleHeightIds = {2, 7, kWild};
};

}  // namespace vornhalt::slots4

SLOT_MACHINE_MATH(slots4);
