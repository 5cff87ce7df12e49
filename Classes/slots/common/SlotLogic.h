// The math engine of one machine: its reel strips, paytable, window features and paylines, the spin draw
// and the evaluation of a window into a SpinResult.
#pragma once

#include "slots/common/Combination.h"
#include "slots/common/LineAutomaton.h"
#include "slots/common/PaylineRows.h"
#include "slots/common/Reel.h"
#include "slots/common/ShownReel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vornhalt::slots {

template <MachineTraits T>
class SlotLogic {
    static_assert(T::featureRoutes.size() <= kMaxFeatureSymbols, "a shown reel counts up to 8 feature symbols");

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

    // Evaluates the window in symbolReels: the visible window, the total line win, the window features
    // and, when the result keeps them, one outcome per payline (most reels first, equal counts in payline
    // order). Draws nothing.
    void calcSpinResult(int lineBet, LineData** paylines, int lineCount, SpinResult<T>* result,
                        LineData* spareLine, int* spareCells, bool freeSpin);

    int getLineCount() const { return static_cast<int>(lines.size()); }
    // The paylines as the list of pointers that spin and calcSpinResult take: made from `lines` once (the
    // line walk keeps their rows as they are then), and again only after lines has been refilled
    // elsewhere in memory.
    LineData** paylines();
    // The index of the first payline with the outcome's cells, -1 when none has them.
    int getLineId(const Outcome<T>& outcome) const;

    Reel<T> reels[kReelCount];
    std::vector<LineData> lines;
    std::vector<Combination<T>> combinations;
    std::vector<WindowCombination<T>> windowCombinations;
    SymbolReel<T> symbolReels[kReelCount];

private:
    // One shown reel for each reel, reel 0 first.
    using ShownWindow = std::array<const ShownReel<T>*, kReelCount>;

    // The value a window-feature symbol gives its counter for each number of its cells in the window:
    // the greatest value among its matching rows, 0 when none matches.
    struct FeatureLookup {
        int id;
        int SpinResult<T>::* counter;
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

    // The number of paying lines the walk noted and their pays (for a line bet of 1) added up.
    struct LineWins {
        std::size_t lines;
        std::int64_t pays;
    };

    // The shown reel of every stop of one reel's strip, for a window left as drawn; made for the strip
    // with the stamp stripStamp, and again when the strip or the tables change. A strip never written
    // has the stamp 0 and no stop, as the table has before it is first made.
    struct StopTable {
        std::uint64_t stripStamp = 0;
        std::vector<ShownReel<T>> atStop;
    };

    void buildLookups();
    bool applyScriptedWindow();
    ReelSet forceWindowFeature();
    ReelSet spendPuzzleTokens();
    void classify(ShownReel<T>& shown) const;
    ReelSet readyStopTables();
    void makeStopTable(int reel);
    const ShownReel<T>& shownAsDrawn(int reel) const;
    void reportDrawnDoubleHeights(ReelSet fromTables);
    void evaluateWindow(int lineBet, LineData** paylines, int lineCount, SpinResult<T>* result, ReelSet asDrawn);
    const PaylineRows& rowsOf(LineData** paylines, std::size_t count);
    LineWins walkLines(const PaylineRows& rows, const ShownWindow& shown);
    void writeOutcomes(int lineBet, LineData** paylines, std::size_t count, std::size_t paying,
                       const ShownWindow& shown, SpinResult<T>* result) const;
    void evaluateWindowFeatures(FeatureCells cells, SpinResult<T>* result) const;

    // Built from the tables above, by the constructor and again by create.
    LineAutomaton<T> lineWalk_;
    std::vector<LinePrize> prizes_;  // by paying row + 1; index 0 is the losing line
    std::vector<std::int64_t> prizePays_;  // prizes_[i].pay, for the line walk
    std::vector<FeatureLookup> featureLookups_;
    // A cell's share of featureCells by its id: ids from featureIdBase_ on, featureIdSpan_ of them, and
    // then the nothing that every other id adds.
    std::uint32_t featureIdBase_ = 0;
    std::uint32_t featureIdSpan_ = 0;
    std::vector<FeatureCells> featureCellsOfId_;
    StopTable stopTables_[kReelCount];
    ReelSet reelsWithStopTables_ = kNoReels;  // the reels whose table is not empty
    // The shown reels of an evaluation that are not read from the stop tables.
    ShownReel<T> madeReels_[kReelCount];
    // The payline list of paylines() and its rows; the rows of any other list are made at each evaluation.
    std::vector<LineData*> paylinePointers_;
    PaylineRows paylineRows_;
    PaylineRows passedRows_;
    // Scratch of the line walk, kept to avoid allocating on every spin.
    std::vector<PayingLine> payingLines_;
};

}  // namespace vornhalt::slots
