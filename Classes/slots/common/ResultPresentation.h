// The presentation of a spin's result: the feature reports with the rewards the machine layer pays itself,
// the chips, and the time the scene needs before the spin is over.
#pragma once

#include "slots/FlyTargets.h"
#include "slots/SlotCell.h"
#include "slots/SlotMachineObserver.h"
#include "slots/common/MachineView.h"
#include "slots/common/Outcome.h"
#include "slots/common/SpinCharge.h"

#include "DataCenter.h"
#include "engine/geometry.h"
#include "engine/log.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace vornhalt::slots {

// Where the visible items of a symbol id stand: reels left to right, bottom row first, layout points.
using ItemPositions = std::function<std::vector<engine::Vec2>(int id)>;
// Shows the pop-up of one experience symbol at a layout point.
using XpPopUp = std::function<void(const engine::Vec2& at)>;

// The time the scene needs for what it was told.
inline constexpr float kScatterTime = 2.0f;
inline constexpr float kPuzzleTime = 1.5f;
inline constexpr float kExperienceTime = 1.0f;
inline constexpr float kPuzzlePieceTime = 1.0f;
inline constexpr float kWinTime = 1.5f;

inline constexpr int kFreeSpinsPerScatter = 10;

// The replacer counter a collected puzzle piece flies to.
enum PuzzlePieceType : int { kWildPiece = 0, kMiddlePiece = 1 };

namespace detail {

inline int64_t payoutOf(int64_t win, int multiplier)
{
    int64_t payout = 0;
    if (__builtin_mul_overflow(win, static_cast<int64_t>(multiplier), &payout)) {
        return std::numeric_limits<int64_t>::max();
    }
    return payout;
}

// The cells holding id, row by row from the top, each row from reel 0.
inline std::vector<SlotCell> cellsOf(const _window& window, int id)
{
    std::vector<SlotCell> cells;
    for (int row = 0; row < kRowCount; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            if (window.rows[row].cells[reel] == id) {
                cells.emplace_back(row, reel);
            }
        }
    }
    return cells;
}

inline int64_t experienceOf(std::size_t symbols, int64_t expBonus)
{
    return expBonus * static_cast<int64_t>(symbols);
}

template <MachineView V>
float reportPuzzle(SlotMachineObserver* observer, const ItemPositions& positionsOf)
{
    const std::vector<engine::Vec2> puzzles = positionsOf(V::puzzleId);
    if (puzzles.empty()) {
        engine::log(">> puzzle reported, but no puzzle symbol in view");
        return 0.0f;
    }
    observer->onGetPuzzle(puzzles.front(), kPuzzleTarget);
    return kPuzzleTime;
}

template <MachineView V>
float creditExperience(SlotMachineObserver* observer, int64_t expBonus, const ItemPositions& positionsOf,
                       const XpPopUp& popUpXp)
{
    const std::vector<engine::Vec2> symbols = positionsOf(V::expId);
    DataCenter::sharedCenter()->addXp(experienceOf(symbols.size(), expBonus));
    for (const engine::Vec2& at : symbols) {
        popUpXp(at);
        observer->onGetXP(at, kXpTarget);
    }
    return kExperienceTime;
}

template <MachineView V, class Result>
float creditPuzzlePieces(SlotMachineObserver* observer, const Result& result, const ItemPositions& positionsOf,
                         float delay)
{
    const std::vector<engine::Vec2> middles = positionsOf(V::puzzleMiddlePieceId);
    const std::vector<engine::Vec2> wilds = positionsOf(V::puzzleWildPieceId);
    DataCenter* data = DataCenter::sharedCenter();
    data->addPuzzleWild(static_cast<int>(wilds.size()));
    data->addPuzzleMiddle(static_cast<int>(middles.size()));
    for (const engine::Vec2& at : middles) {
        observer->onGetReplacePuzzle(at, kMiddlePiece);
    }
    for (const engine::Vec2& at : wilds) {
        observer->onGetReplacePuzzle(at, kWildPiece);
    }
    engine::log("add pw:%d, pm:%d", result.pw, result.pm);
    // The pieces need their own time only when nothing before them took any.
    return delay < 0.1f ? kPuzzlePieceTime : 0.0f;
}

}  // namespace detail

// Reports the features to the observer (and, with an observer, pays the experience and puzzle pieces),
// then credits the line win times the multiplier the spin was charged for, announces it, and returns the
// time until the spin-over call, without the pause before it. Without an observer only the chips are
// credited. expBonus is the experience of one experience symbol at the bet the spin was staked at.
template <MachineView V>
float presentResult(SlotMachineObserver* observer, SpinResult<typename V::Math>& result, int spinType,
                    int multiplier, int64_t expBonus, const ItemPositions& positionsOf, const XpPopUp& popUpXp)
{
    float delay = 0.0f;
    const bool featureTimeCounts = !V::featureTimeOnlyWithoutWin || result.totalWin == 0;
    if (observer != nullptr) {
        if (result.scatter != 0) {
            observer->onFreeSpin(kFreeSpinsPerScatter);
            delay += featureTimeCounts ? kScatterTime : 0.0f;
        }
        if constexpr (V::hasFireSpin) {
            if (result.fst != 0) {
                observer->onFireSpin();
            }
        }
        if constexpr (V::reportsChest) {
            if (result.chest != 0) {
                observer->onGetChest();
            }
        }
        if constexpr (V::puzzleId != kNoSymbol) {
            if (result.puzzle != 0) {
                delay += detail::reportPuzzle<V>(observer, positionsOf);
            }
        }
        if (result.bonus != 0) {
            observer->onBonus(V::reportsBonusCells ? detail::cellsOf(result.window, V::bonusId)
                                                   : std::vector<SlotCell>());
            delay += featureTimeCounts ? V::bonusTime : 0.0f;
        }
        if (result.exp != 0) {
            delay += detail::creditExperience<V>(observer, expBonus, positionsOf, popUpXp);
        }
        if constexpr (V::Math::spendsPuzzleTokens) {
            if (result.pw != 0 || result.pm != 0) {
                delay += detail::creditPuzzlePieces<V>(observer, result, positionsOf, delay);
            }
        }
    }

    result.totalPayout += detail::payoutOf(result.totalWin, multiplier);
    if (spinType != kFreeSpin) {
        ++result.winCounter;
    }
    const int64_t payout = result.totalPayout;
    const int winCounter = result.winCounter;
    DataCenter::sharedCenter()->addChips(payout);
    if (observer != nullptr) {
        observer->onWin(payout, delay);
        if (spinType != kFreeSpin) {
            observer->onUpdatMultiple(winCounter);
        }
    }
    return payout != 0 ? delay + kWinTime : delay;
}

// A charged spin whose machine layer goes before its presentation: its chips (the line win times the
// charged multiplier) and, as the presentation would with an observer, the experience of its experience
// symbols, at once and without any report.
template <MachineView V>
void creditUnpresentedSpin(bool observed, const SpinResult<typename V::Math>& result, int multiplier,
                           int64_t expBonus)
{
    DataCenter* data = DataCenter::sharedCenter();
    if (observed && result.exp != 0) {
        data->addXp(detail::experienceOf(detail::cellsOf(result.window, V::expId).size(), expBonus));
    }
    const int64_t payout = detail::payoutOf(result.totalWin, multiplier);
    data->addChips(payout);
    engine::log(">> spin credited without its presentation: %lld chips", static_cast<long long>(payout));
}

}  // namespace vornhalt::slots
