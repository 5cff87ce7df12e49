// Game2: the scene of machine 2, with the pick-a-bag bonus and the fire-spin sweep.
#pragma once

#include "Bonus2.h"
#include "FireSweepScene.h"
#include "slots/slots2/SlotView.h"

struct Game2Row {
    using Machine = vornhalt::slots2::SlotMachine;
    static constexpr int machineId = 2;
    static constexpr const char* background = "qv/gfx/img_qv2_game_bg.png";
    static constexpr const char* spinSound = "qv/sfx/spin2";
    static constexpr BonusScene bonusGame = &Bonus2::scene;
};

class Game2 final : public FireSweepScene<Game2, Game2Row> {};

extern template class MachineScene<Game2, Game2Row>;
extern template class FireSweepScene<Game2, Game2Row>;
