// Evaluating a machine's window: puzzle-token fills, double-height symbols, the 50 lines with wilds
// standing in, and the window features.
#pragma once

#include "slots/common/SlotLogic.h"

#include "DataCenter.h"
#include "engine/log.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vornhalt::slots {

namespace detail {

template <MachineTraits T>
int* featureCounter(SpinResult<T>* result, FeatureCounter counter)
{
    switch (counter) {
    case FeatureCounter::Scatter:
        return &result->scatter;
    case FeatureCounter::Bonus:
        return &result->bonus;
    case FeatureCounter::Exp:
        return &result->exp;
    case FeatureCounter::Fst:
        return &result->fst;
    case FeatureCounter::Puzzle:
        return &result->puzzle;
    case FeatureCounter::PuzzleWild:
    case FeatureCounter::PuzzleMiddle:
        if constexpr (T::spendsPuzzleTokens) {
            return counter == FeatureCounter::PuzzleWild ? &result->pw : &result->pm;
        }
        break;
    }
    return nullptr;
}

}  // namespace detail

template <MachineTraits T>
void SlotLogic<T>::calcSpinResult(int lineBet, LineData** paylines, int lineCount, SpinResult<T>* result,
                                  LineData* /*spareLine*/, int* /*spareCells*/, bool /*freeSpin*/)
{
    if constexpr (T::spendsPuzzleTokens) {
        spendPuzzleTokens();
    }
    const ShownWindow shown = expandDoubleHeights();
    // The result ends as a reset and a refill would leave it: the win and the counters are cleared here,
    // every window id is written below, and evaluateLines overwrites every outcome record it keeps.
    result->clearWinAndCounters();
    WindowIds ids;
    CellClasses classes;
    for (std::size_t reel = 0; reel < kReelCount; ++reel) {
        for (std::size_t row = 0; row < kRowCount; ++row) {
            const Symbol<T>& symbol = shown[reel].symbols[row];
            result->window.rows[row].cells[reel] = symbol.id;
            ids.add(row * kReelCount + reel, symbol.id);
            classes[reel][row] = lineWalk_.classOf(symbol);
        }
        result->window.stops[reel] = shown[reel].stop;
    }
    evaluateLines(lineBet, paylines, lineCount, shown, classes, result);
    evaluateWindowFeatures(ids, result);
}

// A puzzle-wild token turns reel 0 into wilds, a puzzle-middle token fills reel 2 with one plain symbol.
// The fills stay in symbolReels: they are what the reels show.
template <MachineTraits T>
void SlotLogic<T>::spendPuzzleTokens()
{
    DataCenter* data = DataCenter::sharedCenter();
    const bool wildTaken = data->subPuzzleWild(1);
    const bool middleTaken = data->subPuzzleMiddle(1);
    for (int row = 0; row < kRowCount; ++row) {
        if (wildTaken) {
            symbolReels[0].symbols[row] = Symbol<T>(T::wildId, WILD);
        }
        if (middleTaken) {
            symbolReels[2].symbols[row] = Symbol<T>(T::puzzleMiddleFillId, NORMAL);
        }
    }
    engine::log(">> replace wild:%d, replace middle:%d", wildTaken ? 1 : 0, middleTaken ? 1 : 0);
}

// The window as shown, on a copy of symbolReels: a double-height symbol in row n also covers row n - 1,
// which takes its id (and its kind when it is the wild). Two stacked ones at the bottom cannot both be
// shown, so row 2 gives way. Fills each reel's doubleRows and logs each change.
template <MachineTraits T>
typename SlotLogic<T>::ShownWindow SlotLogic<T>::expandDoubleHeights()
{
    ShownWindow shown = std::to_array(symbolReels);
    for (std::size_t reel = 0; reel < kReelCount; ++reel) {
        Symbol<T>* rows = shown[reel].symbols;
        std::vector<int>& covered = reels[reel].doubleRows;
        covered.clear();
        if (isDoubleHeight<T>(rows[3].id) && isDoubleHeight<T>(rows[2].id)) {
            engine::log(">>last and prev are double nodes, fixing");
            rows[2] = Symbol<T>(1, NORMAL);
        }
        for (int row = 1; row < kRowCount; ++row) {
            const int id = rows[row].id;
            if (isDoubleHeight<T>(id)) {
                engine::log(">> replace code:%d to code:%d", rows[row - 1].id, id);
                rows[row - 1] = Symbol<T>(id, upperHalfType<T>(id));
                covered.push_back(row - 1);
            }
        }
    }
    return shown;
}

// One outcome per payline, ordered by the reels of their paying runs, most first; lines with equal runs
// keep their payline order, so the losing lines end the list in payline order. The lines are walked
// from the last to the first: each is written as a losing line into the place before the losing lines
// written so far, which a losing line then keeps. A paying line is noted instead (its losing write is
// overwritten), and the few paying lines are written at the front after the walk, by run. This runs for
// 50 lines on every spin: the reel loops are unrolled and the walk has no branch.
template <MachineTraits T>
void SlotLogic<T>::evaluateLines(int lineBet, LineData** paylines, int lineCount, const ShownWindow& shown,
                                 const CellClasses& classes, SpinResult<T>* result)
{
    const std::size_t count = lineCount > 0 ? static_cast<std::size_t>(lineCount) : 0;
    std::vector<Outcome<T>>& outcomes = result->outcomes;
    outcomes.resize(count);
    payingLines_.resize(count);
    const auto writeLine = [&](Outcome<T>& outcome, const LineData& payline) {
        outcome.line = payline;
#pragma GCC unroll 5
        for (std::size_t reel = 0; reel < kReelCount; ++reel) {
            outcome.symbols[reel] = shown[reel].symbols[payline.cells[reel]];
        }
    };
    Outcome<T>* losingFrom = outcomes.data() + count;
    std::size_t paying = 0;
    for (std::size_t k = count; k-- > 0;) {
        // A copy: the outcome's writes cannot then touch it, so its rows are read once.
        const LineData payline = *paylines[k];
        std::uint32_t state = LineAutomaton<T>::kStart;
#pragma GCC unroll 4
        for (std::size_t reel = 0; reel < kReelCount - 1; ++reel) {
            state = lineWalk_.step(state, classes[reel][payline.cells[reel]]);
        }
        const int prize = lineWalk_.paidRow(state, classes[kReelCount - 1][payline.cells[kReelCount - 1]]) + 1;
        Outcome<T>& place = losingFrom[-1];
        writeLine(place, payline);
        place.win = false;
        place.pay = 0;
        place.looks = LineData();
        const bool pays = prize != 0;
        losingFrom -= pays ? 0 : 1;
        payingLines_[paying] = PayingLine{static_cast<int>(k), prize};
        paying += pays ? 1 : 0;
    }
    // Noted from the last line to the first, so read backwards for the payline order.
    Outcome<T>* outcome = outcomes.data();
    for (std::size_t shots = kReelCount; shots > 0; --shots) {
        for (std::size_t i = paying; i-- > 0;) {
            const LinePrize& prize = prizes_[static_cast<std::size_t>(payingLines_[i].prize)];
            if (prize.shots != shots) {
                continue;
            }
            writeLine(*outcome, *paylines[payingLines_[i].line]);
            outcome->win = true;
            outcome->pay = static_cast<std::int64_t>(lineBet) * prize.pay;
            outcome->looks = prize.looks;
            result->totalWin += outcome->pay;
            ++outcome;
        }
    }
}

// Each counter ends as the greatest value among the matching rows of its symbols, 0 when none matches.
template <MachineTraits T>
void SlotLogic<T>::evaluateWindowFeatures(const WindowIds& window, SpinResult<T>* result) const
{
    for (const FeatureLookup& lookup : featureLookups_) {
        const int cells = window.count(lookup.id);
        int* counter = detail::featureCounter(result, lookup.counter);
        const int value = lookup.valueOfCells[static_cast<std::size_t>(cells)];
        if (counter != nullptr && value > *counter) {
            *counter = value;
        }
    }
}

template <MachineTraits T>
int SlotLogic<T>::getLineId(const Outcome<T>& outcome) const
{
    // A count of 0 or less compares no cell, so the first payline answers, as for an empty comparison.
    const int cells = std::clamp(outcome.line.count, 0, kReelCount);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::equal(outcome.line.cells, outcome.line.cells + cells, lines[i].cells)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace vornhalt::slots
