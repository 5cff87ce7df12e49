/*
 * Computes which part of a progress bar is filled, separately per axis, as fractions from 0 to 1.
 */
#include "engine/bar_span.h"

#include <algorithm>

namespace engine {

BarSpan barSpan(float midpoint, float rate, float percentage)
{
    const float p = std::clamp(percentage, 0.0f, 100.0f);
    const float m = std::clamp(midpoint, 0.0f, 1.0f);
    // Rate 0 always gives full length. Midpoint 0.25, rate 1 and 80 percent give -0.15 to 0.65,
    // shifted to 0 to 0.8.
    const float length = std::clamp(rate * p / 100.0f + (1.0f - rate), 0.0f, 1.0f);
    float begin = m - length / 2.0f;
    float end = m + length / 2.0f;
    if (begin < 0.0f) {
        begin = 0.0f;
        end = length;
    } else if (end > 1.0f) {
        begin = 1.0f - length;
        end = 1.0f;
    }
    return {begin, end};
}

BarFill barFill(const Vec2& midpoint, const Vec2& rate, float percentage)
{
    return {barSpan(midpoint.x, rate.x, percentage), barSpan(midpoint.y, rate.y, percentage)};
}

}  // namespace engine
