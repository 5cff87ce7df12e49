// Game8: the scene of machine 8, with the ladder bonus.
#pragma once

#include "Bonus3.h"
#include "MachineScene.h"
#include "slots/slots8/SlotView.h"

// The template argument that sets this scene apart; the class below adds no members of its own.
struct Game8Row {
    using Machine = vornhalt::slots8::SlotMachine;
    static constexpr int machineId = 8;
    static constexpr const char* background = "qv/gfx/img_qv8_game_bg.png";
    static constexpr const char* spinSound = "qv/sfx/spin8";
    static constexpr BonusScene bonusGame = &Bonus3::scene;
};

class Game8 final : public MachineScene<Game8, Game8Row> {};

// Keeps including files from instantiating the template again; Game8.cpp does it.
extern template class MachineScene<Game8, Game8Row>;
