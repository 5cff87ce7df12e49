// Game6: the scene of machine 6, with the pick-a-bag bonus and the replacer counters.
#pragma once

#include "Bonus2.h"
#include "ReplacerScene.h"
#include "slots/slots6/SlotView.h"

struct Game6Row {
    // Machine 6 shows machine 2's background and plays machine 1's spin sound.
    using Machine = vornhalt::slots6::SlotMachine;
    static constexpr int machineId = 6;
    static constexpr const char* background = "qv/gfx/img_qv2_game_bg.png";
    static constexpr const char* spinSound = "qv/sfx/spin1";
    static constexpr BonusScene bonusGame = &Bonus2::scene;
};

class Game6 final : public ReplacerScene<Game6, Game6Row> {};

extern template class MachineScene<Game6, Game6Row>;
extern template class ReplacerScene<Game6, Game6Row>;
