// SlotMachineObserver: what a machine layer reports to its scene while it presents a spin.
#pragma once

#include "slots/SlotCell.h"

#include "engine/geometry.h"

#include <cstdint>
#include <vector>

// One interface for all eight machines; the scene base implements it once. Points are in the 960 x 640
// layout space.
class SlotMachineObserver {
public:
    virtual ~SlotMachineObserver() = default;

    virtual void onFive() = 0;
    // The presentation of a spin has ended, one call by its type: normal, free, auto, fire.
    virtual void onSpinOver() = 0;
    virtual void onFreeSpinOver() = 0;
    virtual void onAutoSpinOver() = 0;
    virtual void onFireSpinOver() = 0;
    virtual void onGetDiamond(engine::Vec2 from, engine::Vec2 to) = 0;
    // One call per experience symbol shown; the experience is already credited.
    virtual void onGetXP(engine::Vec2 from, engine::Vec2 to) = 0;
    virtual void onGetPuzzle(engine::Vec2 from, engine::Vec2 to) = 0;
    virtual void onBonus(std::vector<SlotCell> cells) = 0;
    virtual void onFreeSpin(int count) = 0;
    virtual void onGetChest() = 0;
    // The chips of the spin are credited; delay is the time the reported features need.
    virtual void onWin(int64_t win, float delay) = 0;
    virtual void onEachWin(int64_t win) = 0;
    virtual void onUpdatMultiple(int counter) = 0;
    virtual void onFireSpin() = 0;
    virtual void onGetReplacePuzzle(engine::Vec2 from, int type) = 0;
};
