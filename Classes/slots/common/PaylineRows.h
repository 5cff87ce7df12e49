// PaylineRows: the paylines as the line walk reads them. Each line keeps its five rows as bytes, and the
// lines are grouped by their rows on reels 0 and 1, so that a spin walks on only the lines whose first two
// cells can still pay.
#pragma once

#include "slots/common/SlotRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vornhalt::slots {

class PaylineRows {
public:
    // A pair of rows on reels 0 and 1, numbered row on reel 0 * kRowCount + row on reel 1.
    static constexpr std::size_t kRowPairs = kRowCount * kRowCount;
    static constexpr std::size_t kLinesPerBlock = 64;

    struct Row {
        std::uint8_t rows[kReelCount];
    };

    // Up to 64 lines in payline order, from line `first` on; a pair's lines are a bit set, in which bit
    // i stands for line first + i.
    struct Block {
        std::size_t first = 0;
        std::uint64_t linesOfPair[kRowPairs] = {};
        std::vector<Row> rows;
    };

    // Made from the first `count` lines that paylines points at; their rows are 0 to kRowCount - 1.
    void assign(LineData* const* paylines, std::size_t count);

    std::size_t size() const { return count_; }
    const std::vector<Block>& blocks() const { return blocks_; }

private:
    std::size_t count_ = 0;
    std::vector<Block> blocks_;
};

}  // namespace vornhalt::slots
