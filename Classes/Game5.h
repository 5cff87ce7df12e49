// Game5: the scene of machine 5, with the pick-a-bag bonus and the replacer counters.
#pragma once

#include "Bonus2.h"
#include "ReplacerScene.h"
#include "slots/slots5/SlotView.h"

struct Game5Row {
    // Machine 5 plays machine 1's spin sound.
    using Machine = vornhalt::slots5::SlotMachine;
    static constexpr int machineId = 5;
    static constexpr const char* background = "qv/gfx/img_qv5_game_bg.png";
    static constexpr const char* spinSound = "qv/sfx/spin1";
    static constexpr BonusScene bonusGame = &Bonus2::scene;
};

class Game5 final : public ReplacerScene<Game5, Game5Row> {};

extern template class MachineScene<Game5, Game5Row>;
extern template class ReplacerScene<Game5, Game5Row>;
