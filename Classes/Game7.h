// Game7: the scene of machine 7, with the ladder bonus.
#pragma once

#include "Bonus3.h"
#include "MachineScene.h"
#include "slots/slots7/SlotView.h"

// Passed to MachineScene as a type, so these values are fixed at compile time and no object is
// needed.
struct Game7Row {
    using Machine = vornhalt::slots7::SlotMachine;
    static constexpr int machineId = 7;
    static constexpr const char* background = "qv/gfx/img_qv7_game_bg.png";
    static constexpr const char* spinSound = "qv/sfx/spin7";
    static constexpr BonusScene bonusGame = &Bonus3::scene;
};

class Game7 final : public MachineScene<Game7, Game7Row> {};

// Other files rely on the instantiation in Game7.cpp.
extern template class MachineScene<Game7, Game7Row>;
