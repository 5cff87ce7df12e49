// The math engine of one machine: its reel strips, paytable, window features and paylines, the spin draw
// and the evaluation of a window into a SpinResult.
#pragma once

#include "slots/common/Combination.h"
#include "slots/common/Reel.h"

#include <span>
#include <utility>
#include <vector>

namespace vornhalt::slots {

template <MachineTraits T>
class SlotLogic {
public:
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
    // Paytable rows grouped by symbol id, in stored order, for the line walk.
    struct RowsById {
        void add(int id, int row);
        std::span<const int> of(int id) const;

        std::vector<std::vector<int>> rowsOfId;
    };

    void buildLookups();
    bool applyScriptedWindow();
    void forceWindowFeature();
    void spendPuzzleTokens();
    void expandDoubleHeights(SymbolReel<T> (&view)[kReelCount]);
    int bestRowFor(const Symbol<T> (&line)[kReelCount]) const;
    void evaluateLines(int lineBet, LineData** paylines, int lineCount, const SymbolReel<T> (&view)[kReelCount],
                       SpinResult<T>* result);
    void evaluateWindowFeatures(SpinResult<T>* result) const;

    // A plain row lets wilds stand in, so only its own id at the line's first non-wild cell can start it;
    // any other row must find its id on reel 0. These two groupings let a line try only those rows.
    RowsById plainRows_;
    RowsById otherRows_;
    // For each window-feature row, the counter its symbol feeds (-1 for none).
    std::vector<int> featureCounterOfRow_;
    // Per-spin scratch of the line walk, kept to avoid allocating on every spin.
    std::vector<int> bestRowOfLine_;
    std::vector<int> lineOrder_;
};

}  // namespace vornhalt::slots
