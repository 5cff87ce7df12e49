// The filled part of a bar-type progress timer: on each axis a span of fractions of the sprite, 0 to 1.
#pragma once

#include "engine/geometry.h"

namespace engine {

struct BarSpan {
    float begin = 0.0f;
    float end = 1.0f;

    constexpr bool operator==(const BarSpan& other) const { return begin == other.begin && end == other.end; }
};

// With the percentage p clamped to [0, 100], the span on an axis of change rate r (0 or 1) and midpoint m is
// a = r·p/100 + (1 − r) long, centred on m, and shifted back inside [0, 1] where it sticks out. A midpoint
// outside [0, 1] is taken at the nearer end.
BarSpan barSpan(float midpoint, float rate, float percentage);

struct BarFill {
    BarSpan x;
    BarSpan y;

    constexpr bool operator==(const BarFill& other) const { return x == other.x && y == other.y; }
};

BarFill barFill(const Vec2& midpoint, const Vec2& rate, float percentage);

}  // namespace engine
