// Machine 5's slot math: the symbols and tables of machines 5 and 6, with its own double-height symbols
// and its own fill for a puzzle-middle token.
#pragma once

#include "slots/common/MathNames.h"
#include "slots/common/PuzzlePieceMachines.h"

#include <array>

namespace vornhalt::slots5 {

using SymbolMark = slots::puzzle_piece_machines::SymbolMark;
using enum slots::puzzle_piece_machines::SymbolMark;

struct Traits : slots::puzzle_piece_machines::Math {
    static constexpr int machine = 5;
    static constexpr std::array<int, 3> doubleHeightIds = {2, 3, 4};
    static constexpr int puzzleMiddleFillId = 1;
};

}  // namespace vornhalt::slots5

SLOT_MACHINE_MATH(slots5);
