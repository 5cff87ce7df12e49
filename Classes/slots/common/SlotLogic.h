// The math engine of one machine: its reel strips, paytable, window features and paylines, the spin draw
// and the evaluation of a window into a SpinResult.
#pragma once

#include "slots/common/Combination.h"
#include "slots/common/Reel.h"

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
    // The paytable rows of plain symbols, looked up by the line's leading symbol: with wilds standing in, a
    // plain row of id a matches a line exactly when the first cell that is not wild holds a, lies on a reel
    // before the row's count, and the run of a-or-wild cells from reel 0 reaches the row's count.
    class PlainRowTable {
    public:
        void build(const std::vector<Combination<T>>& rows);
        // The paying row for leading id `id` whose first non-wild cell is on reel `first` and whose run
        // covers reels 0 to run - 1; -1 when no row fits.
        int bestRow(int id, int first, int run) const
        {
            if (id < 0 || id >= idCount_) {
                return -1;
            }
            return bestRow_[static_cast<std::size_t>((id * kReelCount + first) * (kReelCount + 1) + run)];
        }

    private:
        int idCount_ = 0;
        std::vector<int> bestRow_;
    };

    // The evaluated window, row by row (row 0 = top): what the lines and the player see.
    using ShownWindow = Symbol<T>[kRowCount][kReelCount];

    void buildLookups();
    bool applyScriptedWindow();
    void forceWindowFeature();
    void spendPuzzleTokens();
    void expandDoubleHeights(ShownWindow& shown);
    int bestRowFor(const Symbol<T> (&line)[kReelCount]) const;
    void evaluateLines(int lineBet, LineData** paylines, int lineCount, const ShownWindow& shown,
                       SpinResult<T>* result);
    void evaluateWindowFeatures(SpinResult<T>* result) const;

    PlainRowTable plainRows_;
    // The rows that are not plain (the wild's own row) by symbol id: such a row must find its id on reel 0.
    std::vector<std::vector<int>> otherRowsOfId_;
    // For each window-feature row, the counter its symbol feeds (-1 for none).
    std::vector<int> featureCounterOfRow_;
    // Scratch of the line walk, kept to avoid allocating on every spin: each line's run length, and the
    // buffer the ordered outcomes are copied into (it then trades places with the result's list).
    std::vector<int> shotsOfLine_;
    std::vector<Outcome<T>> reordered_;
};

}  // namespace vornhalt::slots
