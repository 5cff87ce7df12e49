// Game1: the scene of machine 1, with the egg column (its bonus: eggs beside the rows of bonus symbols
// break for chips, with a coin fountain) and the fire-spin sweep.
#pragma once

#include "FireSweepScene.h"
#include "MiGame1.h"
#include "slots/slots1/SlotView.h"

#include <cstdint>
#include <vector>

namespace engine {
class SpriteBatchNode;
}

struct Game1Row {
    using Machine = vornhalt::slots1::SlotMachine;
    static constexpr int machineId = 1;
    static constexpr const char* background = "qv/gfx/img_qv1_game_bg.png";
    static constexpr const char* spinSound = "qv/sfx/spin1";
    // No bonus game: the egg column is machine 1's bonus.
};

class Game1 final : public FireSweepScene<Game1, Game1Row>, private MiGameDelegate1 {
public:
    using FireSweepScene<Game1, Game1Row>::onBonus;

    // The egg column, over the background.
    void _setupFeature();
    // Every started spin moves the eggs on.
    void _onSpinStarted();
    // The eggs beside these cells break and pay.
    void onBonus(std::vector<SlotCell> cells) override;

    // The egg-break effect: a big egg drops, splits and lets the coins fly. The chips are credited already.
    void migameAddCoins(int64_t coins) override;
    void migameFreeSpin(int count) override;
    void migameWild(std::vector<SlotCell> cells) override;
    void _flyCoins();

    // Children of this layer (the batch of the overlay of the last effect), kept by the scene graph.
    MiGame1* miGame = nullptr;
    engine::SpriteBatchNode* flyCoinsBatch = nullptr;
};

extern template class MachineScene<Game1, Game1Row>;
extern template class FireSweepScene<Game1, Game1Row>;
