// BigWinDialogEx: the big-win banner over a machine scene; it drops in, bobs, spins away with the money rain
// and takes every touch for its 4.1 s on screen.
#pragma once

#include "engine/layer.h"

class BigWinDialogEx : public engine::Layer {
public:
    // isFiveOfKind picks the five-of-a-kind banner and sound instead of the mega-win ones.
    static BigWinDialogEx* create(bool isFiveOfKind);

    bool init() override;
    // Additive blending on a sprite (any other node is left alone): the banner glows as it leaves.
    void _setBlend(engine::Node* node);

private:
    bool fiveOfKind = false;
};
