// An independent replay of a spin's draws from the current generator position: the stops, the forcing
// decision and the forced placement, predicting the window that the spin leaves in symbolReels.
#pragma once

#include "slot_test_support.h"

#include <algorithm>
#include <cstdlib>

namespace slot_test {

// What a spin should leave behind, plus how it got there, so that tests can also check which kinds
// of spin their seeds reached.
template <class T>
struct PredictedSpin {
    slots::SymbolReel<T> window[5];
    slots::SymbolReel<T> beforeForcing[5];  // drawn or scripted, before any forced copy
    bool forced = false;
    // The number of copies drawn, including those dropped later.
    int copies = 0;
    int fireCopiesWritten = 0;
    int fireCopiesDropped = 0;
};

// `scripted` is the queued entry the spin will take (machines that read the queue), or null.
template <class T>
PredictedSpin<T> replaySpin(const slots::SlotLogic<T>& logic, bool freeSpin, const std::vector<int>* scripted)
{
    PredictedSpin<T> predicted;
    for (int reel = 0; reel < 5; ++reel) {
        const auto& strip = logic.reels[reel].strip;
        const long length = static_cast<long>(strip.size());
        const long stop = lrand48() % length;
        slots::SymbolReel<T>& out = predicted.window[reel];
        out.stop = static_cast<int>(stop);
        bool doubleSeen = false;
        for (int row = 0; row < 4; ++row) {
            // The window wraps round the end of the strip: with length 30 and stop 28 the rows
            // read positions 28, 29, 0 and 1.
            out.symbols[row] = strip.find(static_cast<int>((stop + row) % length))->second;
            if (slots::isDoubleHeight<T>(out.symbols[row].id)) {
                // Only the first double-height symbol of a reel's window survives; later ones
                // become a plain 1.
                if (doubleSeen) {
                    out.symbols[row] = slots::Symbol<T>(1, slots::NORMAL);
                }
                doubleSeen = true;
            }
        }
    }
    // A script replaces symbols after the stops were drawn, so draws and stops stay the same.
    // Entry 7 goes to reel 2, row 1.
    if (scripted != nullptr && scripted->size() >= 20) {
        for (int k = 0; k < 20; ++k) {
            predicted.window[k % 5].symbols[k / 5] = plain<T>((*scripted)[static_cast<std::size_t>(k)]);
        }
    }
    std::copy(predicted.window, predicted.window + 5, predicted.beforeForcing);
    if (freeSpin) {
        return predicted;
    }
    // Drawn even when a script rules out forcing, because the spin uses up this draw too.
    const long decision = lrand48();
    predicted.forced = decision % 3 == 0 && scripted == nullptr;
    if (!predicted.forced) {
        return predicted;
    }
    const auto& rows = logic.windowCombinations;
    const auto& row = rows[static_cast<std::size_t>(lrand48() % static_cast<long>(rows.size()))];
    // The range includes both ends, so a forced spin may place no copy at all.
    predicted.copies = static_cast<int>(lrand48() % (row.count + 1));
    std::vector<std::pair<int, int>> freeCells;
    for (int windowRow = 0; windowRow < 4; ++windowRow) {
        for (int reel = 0; reel < 5; ++reel) {
            freeCells.emplace_back(windowRow, reel);
        }
    }
    for (int copy = 0; copy < predicted.copies; ++copy) {
        const long k = lrand48() % static_cast<long>(freeCells.size());
        const auto [cellRow, cellReel] = freeCells[static_cast<std::size_t>(k)];
        // A used cell leaves the list even if its copy is then dropped, so no cell is picked
        // twice.
        freeCells.erase(freeCells.begin() + k);
        if (T::machine <= 2 && row.symbol.id == 9) {
            // Remainders 21 to 99 drop the copy, so 21 of 100 remainders keep it. Other symbols
            // must not take this draw.
            if (lrand48() % 100 > 20) {
                ++predicted.fireCopiesDropped;
                continue;
            }
            ++predicted.fireCopiesWritten;
        }
        predicted.window[cellReel].symbols[cellRow] = row.symbol;
    }
    return predicted;
}

}  // namespace slot_test
