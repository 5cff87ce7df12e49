// The evaluation of one payline and the whole result of a spin that the reel presentation reads.
#pragma once

#include "slots/common/Symbol.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace vornhalt::slots {

template <MachineTraits T>
struct Outcome {
    // The number of reels in the paying run: the win mask's cells that are 1; 0 for a losing line.
    int getShotCout() const
    {
        int shots = 0;
        for (int i = 0; i < looks.count && i < kReelCount; ++i) {
            shots += looks.cells[i] == 1 ? 1 : 0;
        }
        return shots;
    }

    // More reels in the paying run than the other: the key that orders the outcomes of a spin.
    bool operator>(const Outcome& other) const { return getShotCout() > other.getShotCout(); }

    bool win = false;
    LineData line;
    Symbol<T> symbols[kReelCount];
    std::int64_t pay = 0;
    LineData looks;
};

// The two puzzle-piece counters that only machines spending puzzle tokens have.
struct PuzzlePieceCounters {
    int pw = 0;
    int pm = 0;
};
struct NoPuzzlePieceCounters {};

template <MachineTraits T>
struct SpinResult : std::conditional_t<T::spendsPuzzleTokens, PuzzlePieceCounters, NoPuzzlePieceCounters> {
    // Empties the outcomes and zeroes the win, the feature counters and every window id; the stops,
    // totalPayout and winCounter belong to others and keep their values.
    void reset()
    {
        outcomes.clear();
        clearWinAndCounters();
        for (LineData& row : window.rows) {
            for (int cell = 0; cell < row.count && cell < kReelCount; ++cell) {
                row.cells[cell] = 0;
            }
        }
    }

    // Zeroes the win and the feature counters.
    void clearWinAndCounters()
    {
        totalWin = 0;
        bonus = 0;
        diamond = 0;
        exp = 0;
        chest = 0;
        puzzle = 0;
        scatter = 0;
        fst = 0;
        if constexpr (T::spendsPuzzleTokens) {
            this->pw = 0;
            this->pm = 0;
        }
    }

    _window window;
    std::vector<Outcome<T>> outcomes;
    // Whether evaluations write the outcome records, which the presentation reads; a caller that reads
    // only the window, the win and the counters (a simulation of many spins) clears it, and the
    // evaluations then leave outcomes empty.
    bool keepsOutcomes = true;
    std::int64_t totalWin = 0;
    std::int64_t totalPayout = 0;
    int winCounter = 0;
    int bonus = 0;
    int scatter = 0;
    int diamond = 0;
    int exp = 0;
    int chest = 0;
    int puzzle = 0;
    int fst = 0;
};

}  // namespace vornhalt::slots
