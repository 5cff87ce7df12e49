// Windows a machine scene's next spin shows, chosen by the test: scripted through the player data on the
// machines that read scripted windows, written over the drawn result right after the start on machine 2.
#pragma once

#include "scenes/support/scene_stage.h"

#include "DataCenter.h"
#include "slots/common/SlotMachine.h"

#include <string>
#include <vector>

namespace scene_test {

// The view traits of a machine layer type.
template <class Machine>
struct ViewOf;
template <class V>
struct ViewOf<vornhalt::slots::SlotMachine<V>> {
    using type = V;
};
template <class Game>
using ViewOfGame = typename ViewOf<typename Game::Machine>::type;

// Pays no line on any machine: reel 0 shows 5 and 6, reel 1 only 1s (all plain, one cell tall).
inline Rows quietWindow()
{
    return {{{5, 1, 5, 6, 5}, {6, 1, 6, 5, 6}, {5, 1, 5, 6, 5}, {6, 1, 6, 5, 6}}};
}

// Pays one line on every machine: id 6 on the payline of rows 1, 2, 3, 2, 1, the only one starting 1, 2, 3.
inline Rows winningWindow()
{
    return {{{5, 1, 5, 1, 5}, {6, 1, 1, 5, 6}, {5, 6, 5, 6, 1}, {5, 1, 6, 5, 1}}};
}

// The quiet window with three symbols of id on cells no other feature uses.
inline Rows quietWindowWith(int id)
{
    Rows rows = quietWindow();
    rows[0][2] = id;
    rows[1][3] = id;
    rows[0][4] = id;
    return rows;
}

template <class V>
Rows scatterWindow()
{
    return quietWindowWith(V::scatterId);
}

template <class V>
Rows bonusWindow()
{
    return quietWindowWith(V::bonusId);
}

inline void queueWindow(const Rows& rows)
{
    std::string text;
    for (const auto& row : rows) {
        for (const int id : row) {
            if (!text.empty()) {
                text += ',';
            }
            text += std::to_string(id);
        }
    }
    DataCenter::sharedCenter()->newInstallerSymbols.push_back(text);
}

// The machine's result and its reels' stops become this window, evaluated as the machine would.
template <class V>
void rewriteResult(vornhalt::slots::SlotMachine<V>* machine, const Rows& rows)
{
    using Math = typename V::Math;
    for (int reel = 0; reel < 5; ++reel) {
        for (int row = 0; row < 4; ++row) {
            machine->logic->symbolReels[reel].symbols[row] =
                vornhalt::slots::Symbol<Math>(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(reel)],
                                              vornhalt::slots::NORMAL);
        }
    }
    std::vector<vornhalt::slots::LineData*> paylines;
    for (vornhalt::slots::LineData& line : machine->logic->lines) {
        paylines.push_back(&line);
    }
    machine->logic->calcSpinResult(static_cast<int>(machine->lineBet), paylines.data(),
                                   machine->logic->getLineCount(), &machine->result, &machine->spareLine,
                                   machine->spareCells, machine->spinType == vornhalt::slots::kFreeSpin);
    for (int reel = 0; reel < 5; ++reel) {
        machine->reels[static_cast<std::size_t>(reel)]->window = machine->result.window;
        machine->reels[static_cast<std::size_t>(reel)]->reel.doubleRows = machine->logic->reels[reel].doubleRows;
    }
}

// The next spin, started by start(), shows this window.
template <class Game, class Start>
void spinShowing(Game* game, const Rows& rows, Start start)
{
    using V = ViewOfGame<Game>;
    if constexpr (V::Math::readsScriptedWindow) {
        queueWindow(rows);
        start();
    } else {
        start();
        rewriteResult(game->slotMachine, rows);
    }
}

// A tap on the spin button, its spin showing this window.
template <class Game>
void tapSpinShowing(Game* game, const Rows& rows)
{
    spinShowing(game, rows, [] { tapLayout(kSpinButton); });
}

}  // namespace scene_test
