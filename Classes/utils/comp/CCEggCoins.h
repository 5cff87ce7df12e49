// CCEggCoins: a coin egg on screen, the egg picture with the chips it is worth written on it.
#pragma once

#include "utils/comp/CCBMFontEx.h"

#include "engine/sprite.h"

#include <cstdint>

class CCEggCoins : public engine::Sprite {
public:
    static CCEggCoins* create(int64_t value);

    bool init() override;

    int64_t getValue() const { return value; }

private:
    int64_t value = 0;
    // A child of the egg, kept by the scene graph.
    CCBMFontEx* valueLabel = nullptr;
};
