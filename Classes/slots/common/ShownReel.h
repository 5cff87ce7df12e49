// ShownReel: what the evaluation reads of one reel's window once the double-height rule has been applied.
#pragma once

#include "slots/common/Symbol.h"

#include "engine/log.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vornhalt::slots {

// A window-feature symbol's cells in a reel's window, 8 bits for each of up to 8 symbols: the counts of
// the five reels add up without one spilling into the next (20 cells at most).
using FeatureCells = std::uint64_t;
inline constexpr int kFeatureCellsBits = 8;
inline constexpr int kMaxFeatureSymbols = 64 / kFeatureCellsBits;

// A set of reels, reel r as bit r.
using ReelSet = std::uint32_t;
inline constexpr ReelSet kNoReels = 0;
inline constexpr ReelSet kAllReels = (ReelSet{1} << kReelCount) - 1;
constexpr ReelSet reelBit(int reel)
{
    return ReelSet{1} << reel;
}

template <MachineTraits T>
struct ShownReel {
    // The symbols shown, rows 0 (top) to 3.
    Symbol<T> symbols[kRowCount];
    // Each shown cell's class in the line walk.
    std::uint32_t classes[kRowCount] = {};
    // The shown cells of each window-feature symbol, in the engine's order of those symbols.
    FeatureCells featureCells = 0;
    // What the rule changed: two stacked double-height symbols at the bottom, of which row 2 gave way,
    // and the rows that took the id of the double-height symbol below them, with the id each had before.
    bool stackedPairFixed = false;
    int coveredCount = 0;
    int coveredRows[kRowCount - 1] = {};
    int idsBefore[kRowCount - 1] = {};

    // Applies the rule to a drawn window: a double-height symbol in row n also covers row n - 1, which
    // takes its id (and its kind when it is the wild). Two stacked ones at the bottom cannot both be
    // shown, so row 2 gives way. Classes and feature cells are left to the caller.
    ShownReel() = default;
    explicit ShownReel(const SymbolReel<T>& drawn)
    {
        std::copy(drawn.symbols, drawn.symbols + kRowCount, symbols);
        if (isDoubleHeight<T>(symbols[3].id) && isDoubleHeight<T>(symbols[2].id)) {
            stackedPairFixed = true;
            symbols[2] = Symbol<T>(1, NORMAL);
        }
        for (int row = 1; row < kRowCount; ++row) {
            const int id = symbols[row].id;
            if (isDoubleHeight<T>(id)) {
                coveredRows[coveredCount] = row - 1;
                idsBefore[coveredCount] = symbols[row - 1].id;
                ++coveredCount;
                symbols[row - 1] = Symbol<T>(id, upperHalfType<T>(id));
            }
        }
    }

    bool changed() const { return stackedPairFixed || coveredCount != 0; }

    // Logs each change of the rule and adds the covered rows to the reel's doubleRows, emptied before.
    void report(std::vector<int>& doubleRows) const
    {
        if (stackedPairFixed) {
            engine::log(">>last and prev are double nodes, fixing");
        }
        for (int k = 0; k < coveredCount; ++k) {
            doubleRows.push_back(coveredRows[k]);
            engine::log(">> replace code:%d to code:%d", idsBefore[k], symbols[coveredRows[k]].id);
        }
    }
};

}  // namespace vornhalt::slots
