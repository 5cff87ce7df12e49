// CCShake: an action that jitters its target around the position it started from and puts it back there.
#pragma once

#include "engine/action.h"
#include "engine/geometry.h"

class CCShake : public engine::ActionInterval {
public:
    // The same strength on both axes.
    static CCShake* create(float duration, float strength);
    static CCShake* create(float duration, float maxOffsetX, float maxOffsetY);

    bool initWithDuration(float duration, float maxOffsetX, float maxOffsetY);

    void startWithTarget(engine::Node* target) override;
    // Back on the start position, whether the shake ran its time or was stopped early.
    void stop() override;
    // Every frame a fresh offset from the start position, up to the strength on each axis.
    void update(float t) override;

private:
    engine::Vec2 startPosition;
    float strengthX = 0.0f;
    float strengthY = 0.0f;
};

// A value in [min, max) from the game's random generator: min + (max - min) * lrand48() / 2^31.
float fgRangeRand(float min, float max);
