/*
 * Rebuilds the blocks from scratch, filing each payline under its first two rows and copying its
 * cells as bytes.
 */
#include "slots/common/PaylineRows.h"

namespace vornhalt::slots {

void PaylineRows::assign(LineData* const* paylines, std::size_t count)
{
    count_ = count;
    blocks_.clear();
    for (std::size_t line = 0; line < count; ++line) {
        if (line % kLinesPerBlock == 0) {
            blocks_.emplace_back().first = line;
        }
        Block& block = blocks_.back();
        const int* cells = paylines[line]->cells;
        const auto pair = static_cast<std::size_t>(cells[0] * kRowCount + cells[1]);
        block.linesOfPair[pair] |= std::uint64_t{1} << block.rows.size();
        Row& row = block.rows.emplace_back();
        for (int reel = 0; reel < kReelCount; ++reel) {
            row.rows[reel] = static_cast<std::uint8_t>(cells[reel]);
        }
    }
}

}  // namespace vornhalt::slots
