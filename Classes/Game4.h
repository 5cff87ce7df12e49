// Game4: the scene of machine 4, with the ladder bonus.
#pragma once

#include "Bonus3.h"
#include "MachineScene.h"
#include "slots/slots4/SlotView.h"

// Compile-time settings handed to MachineScene as a template argument. Bonus3 also serves machines
// 3, 7 and 8.
struct Game4Row {
    using Machine = vornhalt::slots4::SlotMachine;
    static constexpr int machineId = 4;
    static constexpr const char* background = "qv/gfx/img_qv4_game_bg.png";
    static constexpr const char* spinSound = "qv/sfx/spin4";
    static constexpr BonusScene bonusGame = &Bonus3::scene;
};

class Game4 final : public MachineScene<Game4, Game4Row> {};

// Needs the matching instantiation in Game4.cpp, or linking fails.
extern template class MachineScene<Game4, Game4Row>;
