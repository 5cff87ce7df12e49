// PuzzleCompDialogEx: the announcement of a completed blade puzzle on machine 3: the blade flies to the
// centre, turns, stretches into the reward amount over a money rain and goes, taking every touch meanwhile.
#pragma once

#include "engine/layer.h"

#include <cstdint>

class PuzzleCompDialogDelegateEx;

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

class PuzzleCompDialogEx : public engine::Layer {
public:
    static PuzzleCompDialogEx* create();

    bool init() override;
    // The creator sets delegate and reward, adds the dialog, then calls show(); the rest follows by itself.
    void show();
    // 2.0 s after show(): the blade turns into the amount.
    void step2();
    // Tells the delegate and removes the dialog.
    void dimiss();

    // Children of the dialog, kept by the scene graph.
    engine::LayerColor* dimLayer = nullptr;
    engine::Sprite* blade = nullptr;
    // Not owned; may stay null.
    PuzzleCompDialogDelegateEx* delegate = nullptr;
    int64_t reward = 0;
};
