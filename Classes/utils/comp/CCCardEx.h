// CCCardEx: a playing card of the double-up game, red or black, that turns over in 3D to show its other side.
#pragma once

#include "engine/action.h"
#include "engine/node.h"
#include "engine/sprite.h"

class CCCardEx : public engine::Node {
public:
    static constexpr int kRed = 0;
    static constexpr int kBlack = 1;

    static CCCardEx* create(int value, bool faceUp);

    // The back and the face, centred in a card the size of the back; only the side up is visible.
    bool init() override;

    int getValue() const { return value; }
    bool isFaceUp() const { return faceUp; }
    bool isFlipping() const { return flipping; }

    // The turn to the other side, for the caller to run on the card; null, with a log line, while the card is
    // already turning.
    engine::FiniteTimeAction* flip();
    // The end of a turn: the other side is up.
    void _flipOver();

private:
    int value = kRed;
    bool faceUp = false;
    bool flipping = false;
    // Children of the card, kept by the scene graph.
    engine::Sprite* face = nullptr;
    engine::Sprite* back = nullptr;
};
