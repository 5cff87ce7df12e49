// CCClimber: one rung of the ladder bonus, showing what it is worth; greyed while ahead, lit once passed, and
// highlighted while the player stands on it.
#pragma once

#include "utils/comp/CCBMFontEx.h"

#include "engine/node.h"
#include "engine/sprite.h"

#include <cstdint>

class CCClimber : public engine::Node {
public:
    static constexpr int kAhead = 0;
    static constexpr int kPassed = 1;
    static constexpr int kCurrent = 2;

    static CCClimber* create(int64_t value);

    // A rung the size of its highlight bar, positioned by its centre, ahead.
    bool init() override;
    // Restyles the rung for kAhead, kPassed or kCurrent; any other status is only stored.
    void updateStatus(int status);

    int64_t getValue() const { return value; }
    int getStatus() const { return status; }

private:
    int64_t value = 0;
    int status = kAhead;
    // Children of the rung, kept by the scene graph.
    engine::Sprite* bar = nullptr;
    engine::Sprite* credit = nullptr;
    CCBMFontEx* valueLabel = nullptr;
};
