// Machine 7's slot math: the symbols and tables of machines 4, 7 and 8, with its own double-height symbols.
#pragma once

#include "slots/common/MathNames.h"
#include "slots/common/ScatterBonusMachines.h"

#include <array>

namespace vornhalt::slots7 {

using SymbolMark = slots::scatter_bonus_machines::SymbolMark;
using enum slots::scatter_bonus_machines::SymbolMark;

struct Traits : slots::scatter_bonus_machines::Math {
    static constexpr int machine = 7;
    static constexpr std::array<int, 2> doubleHeightIds = {7, 8};
};

}  // namespace vornhalt::slots7

SLOT_MACHINE_MATH(slots7);
