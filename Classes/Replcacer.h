// Replcacer: the counter of one kind of puzzle token on machines 5 and 6: the token's picture with its count
// on a badge at the top-right corner, which glows once whenever the count rises.
#pragma once

#include "engine/sprite.h"

#include <string>

class CCBMFontEx;

class Replcacer : public engine::Sprite {
public:
    static constexpr int kWildType = 0;
    static constexpr int kMiddleType = 1;
    static constexpr int kGlowTag = 131;

    // type 0 counts puzzle-wild tokens, 1 puzzle-middle tokens; it chooses the picture.
    static Replcacer* create(int type);
    // "qv/gfx/img_replacer_type" + type + ".png": the counter's picture and that of its flying pieces.
    static std::string pictureOf(int type);

    bool init() override;
    // Shows count at once; a count above the one shown glows, replacing a glow still running.
    void update2Value(int count);

    int type = 0;
    // The number the label starts with.
    int value = 0;
    // Children of the counter and of the badge, kept by the scene graph.
    engine::Sprite* badge = nullptr;
    CCBMFontEx* label = nullptr;
};
