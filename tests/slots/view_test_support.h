// Shared helpers of the reel presentation tests: the machines' views, a recording observer, balances set
// by hand and results written by hand.
#pragma once

#include "slot_test_support.h"

#include "slots/Machines.h"
#include "slots/SlotMachineObserver.h"

#include "DataCenter.h"
#include "engine/geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace view_test {

using namespace vornhalt;

using AllViews = slots::Machines::ViewTraitsAs<::testing::Types>;

struct ViewName {
    template <class V>
    static std::string GetName(int)
    {
        return "Machine" + std::to_string(V::Math::machine);
    }
};

// Runs f.template operator()<ViewTraits>() with the view of machine `machine`.
template <class F>
void withView(int machine, F&& f)
{
    if (!slots::withMachine(machine, [&]<class M>() { f.template operator()<typename M::View>(); })) {
        ADD_FAILURE() << "no machine " << machine;
    }
}

// One observer call: its name and arguments, and the frame in which it came.
struct ObservedCall {
    std::string name;
    std::vector<engine::Vec2> points;
    std::vector<std::pair<int, int>> cells;
    int64_t value = 0;
    float delay = 0.0f;
    std::uint64_t frame = 0;
};

// Records every call in order. A test may hook the spin-over calls (to request the next spin from there).
class RecordingObserver : public SlotMachineObserver {
public:
    void onFive() override { record("onFive"); }
    void onSpinOver() override { spinOver("onSpinOver"); }
    void onFreeSpinOver() override { spinOver("onFreeSpinOver"); }
    void onAutoSpinOver() override { spinOver("onAutoSpinOver"); }
    void onFireSpinOver() override { spinOver("onFireSpinOver"); }
    void onGetDiamond(engine::Vec2 from, engine::Vec2 to) override { record("onGetDiamond").points = {from, to}; }
    void onGetXP(engine::Vec2 from, engine::Vec2 to) override { record("onGetXP").points = {from, to}; }
    void onGetPuzzle(engine::Vec2 from, engine::Vec2 to) override { record("onGetPuzzle").points = {from, to}; }
    void onBonus(std::vector<SlotCell> cells) override
    {
        ObservedCall& call = record("onBonus");
        for (const SlotCell& cell : cells) {
            call.cells.emplace_back(cell.row, cell.col);
        }
    }
    void onFreeSpin(int count) override { record("onFreeSpin").value = count; }
    void onGetChest() override { record("onGetChest"); }
    void onWin(int64_t win, float delay) override
    {
        ObservedCall& call = record("onWin");
        call.value = win;
        call.delay = delay;
    }
    void onEachWin(int64_t win) override { record("onEachWin").value = win; }
    void onUpdatMultiple(int counter) override { record("onUpdatMultiple").value = counter; }
    void onFireSpin() override { record("onFireSpin"); }
    void onGetReplacePuzzle(engine::Vec2 from, int type) override
    {
        ObservedCall& call = record("onGetReplacePuzzle");
        call.points = {from};
        call.value = type;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const ObservedCall& call : calls) {
            found.push_back(call.name);
        }
        return found;
    }
    // The calls of one name, in order.
    std::vector<ObservedCall> named(const std::string& name) const
    {
        std::vector<ObservedCall> found;
        for (const ObservedCall& call : calls) {
            if (call.name == name) {
                found.push_back(call);
            }
        }
        return found;
    }

    std::vector<ObservedCall> calls;
    // Called after a spin-over call is recorded.
    std::function<void(const std::string& name)> onSpinOverHook;

private:
    ObservedCall& record(const std::string& name);
    void spinOver(const std::string& name)
    {
        record(name);
        if (onSpinOverHook) {
            onSpinOverHook(name);
        }
    }
};

// The player's balances, as they stand.
struct Balances {
    int64_t chips = 0;
    int64_t gems = 0;
    int64_t xp = 0;
};
Balances balances();
// Sets chips and gems (the experience only grows) and the booster multiplier.
void setBalances(int64_t chips, int64_t gems, int multiplier = 1);

// Writes ids row by row (row 0 = top) into a result's window.
template <class Result>
void writeWindow(Result& result, const slot_test::Rows& rows)
{
    for (int row = 0; row < 4; ++row) {
        for (int reel = 0; reel < 5; ++reel) {
            result.window.rows[row].cells[reel] = rows[row][reel];
        }
    }
}

// A fresh headless engine whose settings store stays in the folder the tests gave it.
void resetEngine();

// Where a reel at rest shows window cell (row, reel) in the layout.
engine::Vec2 restingCellCentre(int row, int reel);
// The layout points of the cells holding id, as a machine layer finds its visible items: reels left to
// right, bottom row first.
std::vector<engine::Vec2> restingPositionsOf(const slot_test::Rows& rows, int id);

}  // namespace view_test
