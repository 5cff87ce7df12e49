// Game3: the scene of machine 3, with the ladder bonus and the blade puzzle: each spin showing the puzzle
// symbol flies a blade to the board and reveals the next of six pieces; the sixth pays a chip reward.
#pragma once

#include "Bonus3.h"
#include "MachineScene.h"
#include "PuzzleCompDialogDelegateEx.h"
#include "slots/slots3/SlotView.h"

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
}

struct Game3Row {
    using Machine = vornhalt::slots3::SlotMachine;
    static constexpr int machineId = 3;
    static constexpr const char* background = "qv/gfx/img_qv3_game_bg.png";
    static constexpr const char* spinSound = "qv/sfx/spin3";
    static constexpr BonusScene bonusGame = &Bonus3::scene;
};

class Game3 final : public MachineScene<Game3, Game3Row>, private PuzzleCompDialogDelegateEx {
public:
    static constexpr int kPieces = 6;

    // The board and its six hidden pieces, over the background.
    void _setupFeature();
    void onGetPuzzle(engine::Vec2 from, engine::Vec2 to) override;
    // The end of a fly-in: the next piece shows; the sixth completes the puzzle.
    void _updatePuzzleInfo();

    // Pieces 1 to 6, children of their sprite batch, which keeps them.
    std::vector<engine::Sprite*> puzzlePieces;
    // Pieces shown, 0 to 5; the progress is not kept beyond the scene.
    int puzzleCount = 0;

private:
    // The reward was credited when it was drawn; the dialog has only shown it.
    void onDismiss(int64_t reward) override;
    void _completePuzzle();
};

extern template class MachineScene<Game3, Game3Row>;
