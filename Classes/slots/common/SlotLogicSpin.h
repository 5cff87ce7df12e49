// One turning spin of a machine: the window draw, the scripted first windows and the forced window
// features, in a fixed order and number of draws.
#pragma once

#include "slots/SlotCell.h"
#include "slots/common/SlotLogic.h"

#include "DataCenter.h"
#include "Util.h"
#include "engine/log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vornhalt::slots {

inline constexpr int kScriptedWindowIds = kRowCount * kReelCount;

// Draws: 5 stops; unless free, the forcing decision; when forcing, the row, the number of copies and per
// copy its cell (and on machines 1 and 2 the trigger test of a fire-spin trigger copy).
template <MachineTraits T>
void SlotLogic<T>::spin(int lineBet, LineData** paylines, int lineCount, SpinResult<T>* result,
                        LineData* /*spareLine*/, int* /*spareCells*/, bool freeSpin)
{
#pragma GCC unroll 5
    for (int reel = 0; reel < kReelCount; ++reel) {
        reels[reel].genSymbolResultEx(&symbolReels[reel]);
    }
    bool scripted = false;
    if constexpr (T::readsScriptedWindow) {
        scripted = applyScriptedWindow();
    }
    ReelSet asDrawn = scripted ? kNoReels : readyStopTables();
    const bool forcing = !freeSpin && drawBelow(3) == 0 && !scripted;
    if (forcing) {
        // Machines that spend no puzzle tokens evaluate the window also before forcing. That evaluation
        // draws nothing and the one of the forced window replaces all it writes, except the log lines of
        // its double-height step: only that step's log lines and doubleRows are made. Machines that spend
        // tokens evaluate once per spin, so that a spin never takes more than one token of each kind.
        if constexpr (!T::spendsPuzzleTokens) {
            reportDrawnDoubleHeights(asDrawn);
        }
        asDrawn &= ~forceWindowFeature();
    }
    evaluateWindow(lineBet, paylines, lineCount, result, asDrawn);
}

// Takes the oldest queued window, if any, and writes its 20 ids over the drawn cells; the stops stay.
// Returns whether the spin is scripted. An entry too short for a window is dropped and the draw stays.
template <MachineTraits T>
bool SlotLogic<T>::applyScriptedWindow()
{
    std::vector<std::string>& queue = DataCenter::sharedCenter()->newInstallerSymbols;
    if (queue.empty()) {
        return false;
    }
    const std::string entry = queue.front();
    engine::log(">> symbols from new installers:%s", entry.c_str());
    const std::vector<int> ids = Util::string2symbols(entry);
    queue.erase(queue.begin());
    if (ids.size() < static_cast<std::size_t>(kScriptedWindowIds)) {
        engine::log(">> symbols from new installers hold %d ids, %d needed: dropped", static_cast<int>(ids.size()),
                    kScriptedWindowIds);
        return true;
    }
    for (int reel = 0; reel < kReelCount; ++reel) {
        for (int row = 0; row < kRowCount; ++row) {
            symbolReels[reel].symbols[row] = Symbol<T>(ids[static_cast<std::size_t>(row * kReelCount + reel)], NORMAL);
        }
    }
    return true;
}

// Picks a window-feature row (each row equally likely) and places 0 to its count copies of its symbol on
// distinct cells, each drawn among the cells not used yet, in row order. Returns the reels written.
template <MachineTraits T>
ReelSet SlotLogic<T>::forceWindowFeature()
{
    if (windowCombinations.empty()) {
        // An engine that create did not fill has no row to pick from; the drawn window stays.
        engine::log(">> no window features to force");
        return kNoReels;
    }
    const WindowCombination<T>& picked =
        windowCombinations[static_cast<std::size_t>(drawBelow(static_cast<int>(windowCombinations.size())))];
    const int copies = drawBelow(picked.count + 1);
    ReelSet written = kNoReels;
    int freeCells[kScriptedWindowIds];
    int freeCount = kScriptedWindowIds;
    for (int cell = 0; cell < kScriptedWindowIds; ++cell) {
        freeCells[cell] = cell;
    }
    for (int placed = 0; placed < copies && freeCount > 0; ++placed) {
        const int pick = drawBelow(freeCount);
        const SlotCell cell(freeCells[pick] / kReelCount, freeCells[pick] % kReelCount);
        std::copy(freeCells + pick + 1, freeCells + freeCount, freeCells + pick);
        --freeCount;
        if constexpr (T::fireTriggerId != kNoSymbol) {
            // Only about one fire-spin trigger copy in five reaches the window: 21 values of 100.
            if (picked.symbol.id == T::fireTriggerId && drawBelow(100) > 20) {
                continue;
            }
        }
        symbolReels[cell.col].symbols[cell.row] = picked.symbol;
        written |= reelBit(cell.col);
    }
    return written;
}

}  // namespace vornhalt::slots
