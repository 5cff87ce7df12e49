// Evaluating a machine's window: puzzle-token fills, double-height symbols (read from the stop tables for
// a window left as drawn), the 50 lines with wilds standing in, and the window features.
#pragma once

#include "slots/common/SlotLogic.h"

#include "DataCenter.h"
#include "engine/log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace vornhalt::slots {

template <MachineTraits T>
void SlotLogic<T>::calcSpinResult(int lineBet, LineData** paylines, int lineCount, SpinResult<T>* result,
                                  LineData* /*spareLine*/, int* /*spareCells*/, bool /*freeSpin*/)
{
    evaluateWindow(lineBet, paylines, lineCount, result, kNoReels);
}

// A puzzle-wild token turns reel 0 into wilds, a puzzle-middle token fills reel 2 with one plain symbol.
// The fills stay in symbolReels: they are what the reels show. Returns the reels filled.
template <MachineTraits T>
ReelSet SlotLogic<T>::spendPuzzleTokens()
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
    return (wildTaken ? reelBit(0) : kNoReels) | (middleTaken ? reelBit(2) : kNoReels);
}

// Gives a shown reel, made from a window by the double-height rule, each cell's line class and the cells
// of each window-feature symbol.
template <MachineTraits T>
void SlotLogic<T>::classify(ShownReel<T>& shown) const
{
    for (int row = 0; row < kRowCount; ++row) {
        const Symbol<T>& symbol = shown.symbols[row];
        shown.classes[row] = lineWalk_.classOf(symbol);
        const std::uint32_t index = std::min(static_cast<std::uint32_t>(symbol.id) - featureIdBase_, featureIdSpan_);
        shown.featureCells += featureCellsOfId_[index];
    }
}

// Makes again the stop table of each strip written since its table was made. Returns the reels whose
// table holds the window of every stop: those whose strip is not empty.
template <MachineTraits T>
ReelSet SlotLogic<T>::readyStopTables()
{
#pragma GCC unroll 5
    for (int reel = 0; reel < kReelCount; ++reel) {
        if (stopTables_[reel].stripStamp != reels[reel].strip.stamp()) [[unlikely]] {
            makeStopTable(reel);
        }
    }
    return reelsWithStopTables_;
}

template <MachineTraits T>
void SlotLogic<T>::makeStopTable(int reel)
{
    StopTable& table = stopTables_[reel];
    const Reel<T>& strip = reels[reel];
    table.atStop.clear();
    for (int stop = 0; stop < static_cast<int>(strip.strip.size()); ++stop) {
        classify(table.atStop.emplace_back(strip.windowAt(stop)));
    }
    table.stripStamp = strip.strip.stamp();
    reelsWithStopTables_ = table.atStop.empty() ? reelsWithStopTables_ & ~reelBit(reel)
                                                : reelsWithStopTables_ | reelBit(reel);
}

// The shown reel of a reel whose window in symbolReels is as drawn, from its ready stop table.
template <MachineTraits T>
const ShownReel<T>& SlotLogic<T>::shownAsDrawn(int reel) const
{
    return stopTables_[reel].atStop[static_cast<std::size_t>(symbolReels[reel].stop)];
}

// The double-height rule's log lines and doubleRows for the window in symbolReels, which is as drawn; the
// reels in fromTables are read from their stop tables.
template <MachineTraits T>
void SlotLogic<T>::reportDrawnDoubleHeights(ReelSet fromTables)
{
    for (int reel = 0; reel < kReelCount; ++reel) {
        reels[reel].doubleRows.clear();
        if ((fromTables & reelBit(reel)) != 0) {
            shownAsDrawn(reel).report(reels[reel].doubleRows);
        } else {
            ShownReel<T>(symbolReels[reel]).report(reels[reel].doubleRows);
        }
    }
}

// Evaluates the window in symbolReels, after spending any puzzle token. The reels in asDrawn are as the
// draw left them and are read from their stop tables; the others (scripted, forced, filled) are made
// here. The result ends as a reset and a refill would leave it: the win and the counters are cleared,
// every window id is written, and writeOutcomes overwrites every outcome record it keeps.
template <MachineTraits T>
void SlotLogic<T>::evaluateWindow(int lineBet, LineData** paylines, int lineCount, SpinResult<T>* result,
                                  ReelSet asDrawn)
{
    if constexpr (T::spendsPuzzleTokens) {
        asDrawn &= ~spendPuzzleTokens();
    }
    for (ReelSet toMake = ~asDrawn & kAllReels; toMake != 0; toMake &= toMake - 1) {
        const int reel = std::countr_zero(toMake);
        madeReels_[reel] = ShownReel<T>(symbolReels[reel]);
        classify(madeReels_[reel]);
    }
    result->clearWinAndCounters();
    ShownWindow shown;
    FeatureCells featureCells = 0;
    ReelSet changedReels = kNoReels;
#pragma GCC unroll 5
    for (int reel = 0; reel < kReelCount; ++reel) {
        const ShownReel<T>& view = (asDrawn & reelBit(reel)) != 0 ? shownAsDrawn(reel) : madeReels_[reel];
        shown[static_cast<std::size_t>(reel)] = &view;
        reels[reel].doubleRows.clear();
        changedReels |= view.changed() ? reelBit(reel) : kNoReels;
#pragma GCC unroll 4
        for (int row = 0; row < kRowCount; ++row) {
            result->window.rows[row].cells[reel] = view.symbols[row].id;
        }
        result->window.stops[reel] = symbolReels[reel].stop;
        featureCells += view.featureCells;
    }
    for (; changedReels != 0; changedReels &= changedReels - 1) {
        const int reel = std::countr_zero(changedReels);
        shown[static_cast<std::size_t>(reel)]->report(reels[reel].doubleRows);
    }
    const std::size_t count = lineCount > 0 ? static_cast<std::size_t>(lineCount) : 0;
    const LineWins wins = walkLines(rowsOf(paylines, count), shown);
    result->totalWin = static_cast<std::int64_t>(lineBet) * wins.pays;
    evaluateWindowFeatures(featureCells, result);
    if (result->keepsOutcomes) {
        writeOutcomes(lineBet, paylines, count, wins.lines, shown, result);
    } else {
        result->outcomes.clear();
    }
}

// The rows of the paylines list: those made with it when it is the engine's own, else new ones.
template <MachineTraits T>
const PaylineRows& SlotLogic<T>::rowsOf(LineData** paylines, std::size_t count)
{
    if (paylines == paylinePointers_.data() && count == paylineRows_.size()) {
        return paylineRows_;
    }
    passedRows_.assign(paylines, count);
    return passedRows_;
}

// Notes the paying lines in payline order; returns their number and their pays added up. This runs for
// 50 lines on every spin: the first two cells of each line are one lookup, shared by the lines with the
// same two rows, and only the lines whose first two cells can still pay take the three steps after it.
template <MachineTraits T>
typename SlotLogic<T>::LineWins SlotLogic<T>::walkLines(const PaylineRows& rows, const ShownWindow& shown)
{
    const std::uint32_t* const classes[kReelCount] = {shown[0]->classes, shown[1]->classes, shown[2]->classes,
                                                      shown[3]->classes, shown[4]->classes};
    const std::uint32_t* const afterFirst[kRowCount] = {
        lineWalk_.afterFirst(classes[0][0]), lineWalk_.afterFirst(classes[0][1]),
        lineWalk_.afterFirst(classes[0][2]), lineWalk_.afterFirst(classes[0][3])};
    std::uint32_t pairsThatCannotPay = 0;  // bit p for pair p
#pragma GCC unroll 16
    for (std::size_t pair = 0; pair < PaylineRows::kRowPairs; ++pair) {
        const std::uint32_t state = afterFirst[pair / kRowCount][classes[1][pair % kRowCount]];
        pairsThatCannotPay |= (state >> LineAutomaton<T>::kNoPayBit) << pair;
    }
    const std::uint32_t pairsThatCanPay = ~pairsThatCannotPay & ((1u << PaylineRows::kRowPairs) - 1);
    payingLines_.resize(rows.size());
    std::size_t paying = 0;
    std::int64_t pays = 0;
    for (const PaylineRows::Block& block : rows.blocks()) {
        std::uint64_t walked = 0;
        for (std::uint32_t pairs = pairsThatCanPay; pairs != 0; pairs &= pairs - 1) {
            walked |= block.linesOfPair[std::countr_zero(pairs)];
        }
        for (; walked != 0; walked &= walked - 1) {
            const auto inBlock = static_cast<std::size_t>(std::countr_zero(walked));
            const PaylineRows::Row& row = block.rows[inBlock];
            std::uint32_t state = afterFirst[row.rows[0]][classes[1][row.rows[1]]];
            state = lineWalk_.step(state, classes[2][row.rows[2]]);
            state = lineWalk_.step(state, classes[3][row.rows[3]]);
            const int prize = lineWalk_.paidRow(state, classes[4][row.rows[4]]) + 1;
            payingLines_[paying] = PayingLine{static_cast<int>(block.first + inBlock), prize};
            paying += prize != 0 ? 1 : 0;
            pays += prizePays_[static_cast<std::size_t>(prize)];
        }
    }
    return {paying, pays};
}

// One outcome per payline, ordered by the reels of their paying runs, most first; lines with equal runs
// keep their payline order, so the losing lines end the list in payline order.
template <MachineTraits T>
void SlotLogic<T>::writeOutcomes(int lineBet, LineData** paylines, std::size_t count, std::size_t paying,
                                 const ShownWindow& shown, SpinResult<T>* result) const
{
    std::vector<Outcome<T>>& outcomes = result->outcomes;
    outcomes.resize(count);
    Outcome<T>* outcome = outcomes.data();
    const Symbol<T>* const reelSymbols[kReelCount] = {shown[0]->symbols, shown[1]->symbols, shown[2]->symbols,
                                                      shown[3]->symbols, shown[4]->symbols};
    const auto writeLine = [&](const LineData& payline, bool win, std::int64_t pay, const LineData& looks) {
        outcome->win = win;
        outcome->line = payline;
#pragma GCC unroll 5
        for (std::size_t reel = 0; reel < kReelCount; ++reel) {
            outcome->symbols[reel] = reelSymbols[reel][payline.cells[reel]];
        }
        outcome->pay = pay;
        outcome->looks = looks;
        ++outcome;
    };
    for (std::size_t shots = kReelCount; shots > 0; --shots) {
        for (std::size_t i = 0; i < paying; ++i) {
            const LinePrize& prize = prizes_[static_cast<std::size_t>(payingLines_[i].prize)];
            if (prize.shots == shots) {
                writeLine(*paylines[payingLines_[i].line], true, static_cast<std::int64_t>(lineBet) * prize.pay,
                          prize.looks);
            }
        }
    }
    std::size_t nextPaying = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (nextPaying < paying && static_cast<std::size_t>(payingLines_[nextPaying].line) == k) {
            ++nextPaying;
            continue;
        }
        writeLine(*paylines[k], false, 0, LineData());
    }
}

// Each counter ends as the greatest value among the matching rows of its symbols, 0 when none matches.
template <MachineTraits T>
void SlotLogic<T>::evaluateWindowFeatures(FeatureCells cells, SpinResult<T>* result) const
{
    for (std::size_t k = 0; k < featureLookups_.size(); ++k) {
        const FeatureLookup& lookup = featureLookups_[k];
        const auto lookupCells = static_cast<std::size_t>((cells >> (kFeatureCellsBits * k)) & 0xff);
        int& counter = result->*lookup.counter;
        counter = std::max(counter, lookup.valueOfCells[lookupCells]);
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
