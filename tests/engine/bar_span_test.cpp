/*
 * Checks how a fill percentage becomes the visible part of a bar, as a begin and an end between 0
 * and 1, first for one axis and then for both together.
 */
#include "engine/bar_span.h"

#include <gtest/gtest.h>

namespace {

using engine::BarSpan;

TEST(BarSpan, GrowsAroundTheMidpointUntilItReachesAnEndThenFromThatEnd)
{
    struct Case {
        const char* name;
        float midpoint;
        float rate;
        float percentage;
        BarSpan span;
    };
    // The span is percentage/100 wide and centred on the midpoint, then shifted to stay inside 0
    // to 1. For midpoint 0.9 and 40 %, 0.7 to 1.1 becomes 0.6 to 1.0. A midpoint of 1.5 counts as
    // 1, so 20 % gives 0.8 to 1.0.
    const Case cases[] = {
        // The experience bar: midpoint 15 %.
        {"experience bar empty", 0.15f, 1, 0, {0.15f, 0.15f}},
        {"experience bar around its midpoint", 0.15f, 1, 20, {0.05f, 0.25f}},
        {"experience bar reaching its left end", 0.15f, 1, 30, {0.0f, 0.3f}},
        {"experience bar from its left end", 0.15f, 1, 64, {0.0f, 0.64f}},
        {"experience bar full", 0.15f, 1, 100, {0.0f, 1.0f}},
        // The lobby's bonus timer bar: midpoint 0, filling left to right.
        {"timer bar", 0, 1, 40, {0.0f, 0.4f}},
        {"centred", 0.5f, 1, 50, {0.25f, 0.75f}},
        {"near the right end", 0.9f, 1, 40, {0.6f, 1.0f}},
        {"above 100 is full", 0.15f, 1, 150, {0.0f, 1.0f}},
        {"below 0 is empty", 0.15f, 1, -20, {0.15f, 0.15f}},
        {"an axis that does not change is whole", 0.15f, 0, 10, {0.0f, 1.0f}},
        {"midpoint past the end", 1.5f, 1, 20, {0.8f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BarSpan span = engine::barSpan(c.midpoint, c.rate, c.percentage);
        EXPECT_NEAR(span.begin, c.span.begin, 1e-6f);
        EXPECT_NEAR(span.end, c.span.end, 1e-6f);
    }
}

TEST(BarSpan, EachAxisUsesItsOwnMidpointAndRate)
{
    const engine::BarFill fill = engine::barFill({0.15f, 0.5f}, {1, 0}, 20);
    EXPECT_NEAR(fill.x.begin, 0.05f, 1e-6f);
    EXPECT_NEAR(fill.x.end, 0.25f, 1e-6f);
    // Rate 0 makes the y axis whole whatever the percentage, so the ends are exact and need no
    // tolerance.
    EXPECT_EQ(fill.y, (BarSpan{0.0f, 1.0f}));
}

}  // namespace
