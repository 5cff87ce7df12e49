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

// The reels of the paying run that a row with `count` marks, which is the outcome's sort key.
inline int shotsOf(int count)
{
    return std::clamp(count, 0, kReelCount);
}

}  // namespace detail

template <MachineTraits T>
void SlotLogic<T>::calcSpinResult(int lineBet, LineData** paylines, int lineCount, SpinResult<T>* result,
                                  LineData* /*spareLine*/, int* /*spareCells*/, bool /*freeSpin*/)
{
    if constexpr (T::spendsPuzzleTokens) {
        spendPuzzleTokens();
    }
    ShownWindow shown;
    expandDoubleHeights(shown);
    result->reset();
    for (int row = 0; row < kRowCount; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            result->window.rows[row].cells[reel] = shown[row][reel].id;
        }
    }
    for (int reel = 0; reel < kReelCount; ++reel) {
        result->window.stops[reel] = symbolReels[reel].stop;
    }
    evaluateLines(lineBet, paylines, lineCount, shown, result);
    evaluateWindowFeatures(result);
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

// Works on a copy: a double-height symbol in row n also covers row n - 1, which takes its id (and its
// kind when it is the wild). Two stacked ones at the bottom cannot both be shown, so row 2 gives way.
template <MachineTraits T>
void SlotLogic<T>::expandDoubleHeights(ShownWindow& shown)
{
    for (int reel = 0; reel < kReelCount; ++reel) {
        Symbol<T> rows[kRowCount];
        std::copy(symbolReels[reel].symbols, symbolReels[reel].symbols + kRowCount, rows);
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
        for (int row = 0; row < kRowCount; ++row) {
            shown[row][reel] = rows[row];
        }
    }
}

// The paying row of a line: the matching row of greatest pay, the later one among equal pays. A cell that
// is not wild is plain, so a plain row needs only the line's leading symbol and the reach of its run.
template <MachineTraits T>
int SlotLogic<T>::bestRowFor(const Symbol<T> (&line)[kReelCount]) const
{
    int first = 0;
    while (first < kReelCount && line[first].type == WILD) {
        ++first;
    }
    int best = -1;
    if (first < kReelCount) {
        const int leading = line[first].id;
        int run = first + 1;
        while (run < kReelCount && (line[run].type == WILD || line[run].id == leading)) {
            ++run;
        }
        best = plainRows_.bestRow(leading, first, run);
    }
    const int reelZeroId = line[0].id;
    if (reelZeroId >= 0 && static_cast<std::size_t>(reelZeroId) < otherRowsOfId_.size()) {
        for (int row : otherRowsOfId_[static_cast<std::size_t>(reelZeroId)]) {
            const Combination<T>& candidate = combinations[static_cast<std::size_t>(row)];
            // Rows are stored by value, so the qualified call is the row's own operation.
            if (!candidate.Combination<T>::match(line)) {
                continue;
            }
            const int bestPay = best < 0 ? 0 : combinations[static_cast<std::size_t>(best)].pay;
            if (best < 0 || candidate.pay > bestPay || (candidate.pay == bestPay && row > best)) {
                best = row;
            }
        }
    }
    return best;
}

// One outcome per payline, ordered by the reels of their paying runs, most first; lines with equal runs
// keep their payline order (a stable ordering, made by counting).
template <MachineTraits T>
void SlotLogic<T>::evaluateLines(int lineBet, LineData** paylines, int lineCount, const ShownWindow& shown,
                                 SpinResult<T>* result)
{
    const std::size_t count = lineCount > 0 ? static_cast<std::size_t>(lineCount) : 0;
    std::vector<Outcome<T>>& inPaylineOrder = result->outcomes;
    inPaylineOrder.resize(count);
    shotsOfLine_.resize(count);
    std::array<int, kReelCount + 1> linesWithShots{};
    for (std::size_t k = 0; k < count; ++k) {
        Outcome<T>& outcome = inPaylineOrder[k];
        outcome.line = *paylines[k];
        for (int reel = 0; reel < kReelCount; ++reel) {
            outcome.symbols[reel] = shown[outcome.line.cells[reel]][reel];
        }
        const int best = bestRowFor(outcome.symbols);
        int shots = 0;
        if (best >= 0) {
            const Combination<T>& row = combinations[static_cast<std::size_t>(best)];
            outcome.pay = static_cast<std::int64_t>(lineBet) * row.pay;
            result->totalWin += outcome.pay;
            row.Combination<T>::setLooks(&outcome);
            outcome.win = true;
            shots = detail::shotsOf(row.count);
        }
        shotsOfLine_[k] = shots;
        ++linesWithShots[static_cast<std::size_t>(shots)];
    }
    std::array<int, kReelCount + 1> nextSlot{};
    int slot = 0;
    for (int shots = kReelCount; shots >= 0; --shots) {
        nextSlot[static_cast<std::size_t>(shots)] = slot;
        slot += linesWithShots[static_cast<std::size_t>(shots)];
    }
    reordered_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const int place = nextSlot[static_cast<std::size_t>(shotsOfLine_[k])]++;
        reordered_[static_cast<std::size_t>(place)] = inPaylineOrder[k];
    }
    // The ordered copies become the result; the old buffer is kept for the next evaluation.
    result->outcomes.swap(reordered_);
}

// Each counter ends as the greatest value among the matching rows of its symbol, 0 when none matches.
template <MachineTraits T>
void SlotLogic<T>::evaluateWindowFeatures(SpinResult<T>* result) const
{
    constexpr int kCountedIds = 32;
    std::array<int, kCountedIds> cellsOfId{};
    for (const LineData& row : result->window.rows) {
        for (const int id : row.cells) {
            if (id >= 0 && id < kCountedIds) {
                ++cellsOfId[static_cast<std::size_t>(id)];
            }
        }
    }
    for (std::size_t i = 0; i < windowCombinations.size(); ++i) {
        const WindowCombination<T>& row = windowCombinations[i];
        const int id = row.symbol.id;
        const bool matched = id >= 0 && id < kCountedIds ? row.matchesCount(cellsOfId[static_cast<std::size_t>(id)])
                                                          : row.match(result->window);
        if (!matched || featureCounterOfRow_[i] < 0) {
            continue;
        }
        int* counter = detail::featureCounter(result, static_cast<FeatureCounter>(featureCounterOfRow_[i]));
        if (counter != nullptr && row.pay > *counter) {
            *counter = row.pay;
        }
    }
}

template <MachineTraits T>
int SlotLogic<T>::getLineId(const Outcome<T>& outcome) const
{
    const int cells = std::min(outcome.line.count, kReelCount);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::equal(outcome.line.cells, outcome.line.cells + cells, lines[i].cells)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace vornhalt::slots
