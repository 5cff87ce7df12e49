// The math engine of one machine: its reel strips, paytable, window features and paylines, the spin draw
// and the evaluation of a window into a SpinResult.
#pragma once

#include "slots/common/Combination.h"
#include "slots/common/LineAutomaton.h"
#include "slots/common/Reel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vornhalt::slots {

template <MachineTraits T>
class SlotLogic {
public:
    // An engine with empty strips and tables: it evaluates every line as losing until create fills it.
    SlotLogic();

    // Builds an engine with its tables and newly arranged strips; the caller owns it.
    static SlotLogic* create();

    // Arranges the five strips at random: one draw per symbol copy, 1146 in all.
    void loadSymbol();

    // Draws the window, applies a scripted or forced window and evaluates it into `result`.
    void spin(int lineBet, LineData** paylines, int lineCount, SpinResult<T>* result, LineData* spareLine,
              int* spareCells, bool freeSpin);

    // Evaluates the window in symbolReels: the visible window, one outcome per payline (most reels first,
    // equal counts in payline order), the total line win and the window features. Draws nothing.
    void calcSpinResult(int lineBet, LineData** paylines, int lineCount, SpinResult<T>* result,
                        LineData* spareLine, int* spareCells, bool freeSpin);

    int getLineCount() const { return static_cast<int>(lines.size()); }
    // The index of the first payline with the outcome's cells, -1 when none has them.
    int getLineId(const Outcome<T>& outcome) const;

    Reel<T> reels[kReelCount];
    std::vector<LineData> lines;
    std::vector<Combination<T>> combinations;
    std::vector<WindowCombination<T>> windowCombinations;
    SymbolReel<T> symbolReels[kReelCount];

private:
    // The evaluation's copy of the five reel windows, double-height symbols expanded: what the lines and
    // the player see.
    using ShownWindow = std::array<SymbolReel<T>, kReelCount>;
    // The automaton class of every cell of the evaluated window, reel by reel.
    using CellClasses = std::uint32_t[kReelCount][kRowCount];

    // The ids of the evaluated window, and a quick test of which ids may be among them: bit (id mod 32)
    // is set for each id present, so a clear bit rules an id out.
    struct WindowIds {
        void add(std::size_t cell, int id)
        {
            ids[cell] = id;
            seen |= 1u << (static_cast<std::uint32_t>(id) & 31u);
        }
        int count(int id) const
        {
            if (((seen >> (static_cast<std::uint32_t>(id) & 31u)) & 1u) == 0) {
                return 0;
            }
            int cells = 0;
            for (const int held : ids) {
                cells += held == id ? 1 : 0;
            }
            return cells;
        }

        int ids[kRowCount * kReelCount];
        std::uint32_t seen = 0;
    };

    // The value a window-feature symbol gives its counter for each number of its cells in the window:
    // the greatest value among its matching rows, 0 when none matches.
    struct FeatureLookup {
        int id;
        FeatureCounter counter;
        std::array<int, kRowCount * kReelCount + 1> valueOfCells;
    };

    // What a line that a row pays writes into its outcome: the row's pay, the reels of its run and its
    // win mask. Index 0 stands for no row: no reels, no pay.
    struct LinePrize {
        int pay;
        std::size_t shots;
        LineData looks;
    };

    // A paying line and its prize, as the line walk notes it.
    struct PayingLine {
        int line;
        int prize;
    };

    void buildLookups();
    bool applyScriptedWindow();
    void forceWindowFeature();
    void spendPuzzleTokens();
    ShownWindow expandDoubleHeights();
    void evaluateLines(int lineBet, LineData** paylines, int lineCount, const ShownWindow& shown,
                       const CellClasses& classes, SpinResult<T>* result);
    void evaluateWindowFeatures(const WindowIds& window, SpinResult<T>* result) const;

    // Built from the tables above, by the constructor and again by create.
    LineAutomaton<T> lineWalk_;
    std::vector<LinePrize> prizes_;  // by paying row + 1; index 0 is the losing line
    std::vector<FeatureLookup> featureLookups_;
    // Scratch of the line walk, kept to avoid allocating on every spin.
    std::vector<PayingLine> payingLines_;
};

}  // namespace vornhalt::slots
