/*
 * Checks where paylines, reels and cells lie on screen, in design units and in window pixels. Line
 * points and cell centres are compared with written-out coordinates, and line colours with a
 * replay of the same random sequence. The clip test sets up a frame and design size for each case
 * before it asks for a reel's rectangle, because the offsets and the pixel scale depend on them.
 */
#include "view_test_support.h"

#include "slots/common/Paylines.h"
#include "slots/common/PaylineGeometry.h"
#include "slots/common/ReelGeometry.h"

#include "Util.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/testing/headless.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace view_test;
using engine::Vec2;

// Parses the shared payline text as the game's tables do; at(0) throws if the text was rejected.
slots::LineData payline(int id)
{
    std::vector<slots::LineData> lines;
    slots::pushLine(lines, slots::kPaylineTexts[static_cast<std::size_t>(id)]);
    return lines.at(0);
}

struct LineCase {
    int payline;
    const char* offsets;
    bool raise;
    std::vector<Vec2> points;
};

const LineCase kLineCases[] = {
    {0, "0,0,0,0,0", false, {{207.5f, 512}, {343.5f, 512}, {479.5f, 512}, {615.5f, 512}, {751.5f, 512}}},
    {4, "0,0,0,0,0", false, {{207.5f, 512}, {343.5f, 400}, {479.5f, 288}, {615.5f, 400}, {751.5f, 512}}},
    {1, "0,0,0,0,0", false, {{207.5f, 176}, {343.5f, 176}, {479.5f, 176}, {615.5f, 176}, {751.5f, 176}}},
    {7, "0,0,0,0,0", true, {{207.5f, 427}, {343.5f, 315}, {479.5f, 203}, {615.5f, 315}, {751.5f, 427}}},
    {0, "1,0,-1,0.5,0", false, {{207.5f, 456}, {343.5f, 512}, {479.5f, 568}, {615.5f, 484}, {751.5f, 512}}},
    // Offsets missing for the last reels count as 0.
    {2, "2", false, {{207.5f, 288}, {343.5f, 400}, {479.5f, 400}, {615.5f, 400}, {751.5f, 400}}},
};

TEST(PaylineGeometryTest, PointsAreTheCentresOfTheLinesCells)
{
    slot_test::LogCapture quiet;
    const engine::Color4B colour(1, 2, 3, 255);
    for (const LineCase& row : kLineCases) {
        const slots::LinePoint drawn = slots::linePointOf(colour, payline(row.payline), row.offsets, row.raise);
        EXPECT_EQ(drawn.points, row.points) << "payline " << row.payline << " offsets " << row.offsets;
        EXPECT_EQ(drawn.color, colour);
    }
}

TEST(PaylineGeometryTest, ColoursAreThreeDrawsBelow255AndOpaque)
{
    // The raw draws are recorded first, then the same seed is set again so that the colours
    // consume the identical sequence, three draws each.
    srand48(77);
    std::vector<long> draws;
    for (int i = 0; i < 3000; ++i) {
        draws.push_back(lrand48());
    }
    srand48(77);
    bool sawTop = false;
    for (std::size_t i = 0; i < draws.size(); i += 3) {
        const engine::Color4B colour = slots::drawLineColor();
        EXPECT_EQ(colour, engine::Color4B(static_cast<std::uint8_t>(draws[i] % 255),
                                          static_cast<std::uint8_t>(draws[i + 1] % 255),
                                          static_cast<std::uint8_t>(draws[i + 2] % 255), 255))
            << i / 3;
        // The remainder of 255 is at most 254; seeing that value shows the range is used to its
        // top.
        sawTop = sawTop || colour.r == 254 || colour.g == 254 || colour.b == 254;
    }
    EXPECT_TRUE(sawTop);
}

TEST(ReelGeometryTest, ReelsAndCellsOfTheLayout)
{
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_EQ(slots::reelPosition(reel), Vec2(142.0f + 136.0f * static_cast<float>(reel), 120.0f)) << reel;
    }
    // Cell positions count upwards from the bottom, 112 apart, and continue above the four visible
    // rows.
    const float cellY[] = {56, 168, 280, 392, 504, 616, 728, 840};
    for (int k = 0; k < slots::kCellPositionCount; ++k) {
        EXPECT_EQ(slots::cellPosition(k), Vec2(65.5f, cellY[k])) << k;
    }
    // A window cell seen from the layout: reel position plus cell position.
    for (int reel = 0; reel < 5; ++reel) {
        for (int row = 0; row < 4; ++row) {
            // Window rows count from the top and cell positions from the bottom, hence 3 - row:
            // row 0 is cell 3, at y 120 + 392 = 512.
            EXPECT_EQ(slots::reelPosition(reel) + slots::cellPosition(3 - row), restingCellCentre(row, reel));
        }
    }
}

// The design rectangle is in layout units with the screen offset added; the pixel rectangle is the
// same area in the frame.
struct ClipCase {
    float frameWidth;
    float frameHeight;
    float designWidth;
    float designHeight;
    int reel;
    engine::Rect design;
    engine::Rect pixels;
};

// Design resolutions as start-up sets them for the screen (the larger side kept around 960 x 640).
const ClipCase kClipCases[] = {
    {960, 640, 960, 640, 0, {142, 120, 131, 448}, {142, 120, 131, 448}},
    {960, 640, 960, 640, 4, {686, 120, 131, 448}, {686, 120, 131, 448}},
    {1280, 720, 1280.0f * 640.0f / 720.0f, 640, 0, {142 + 88.888885f, 120, 131, 448}, {259, 135, 147, 504}},
    {1280, 720, 1280.0f * 640.0f / 720.0f, 640, 1, {278 + 88.888885f, 120, 131, 448}, {412, 135, 147, 504}},
    {1280, 720, 1280.0f * 640.0f / 720.0f, 640, 4, {686 + 88.888885f, 120, 131, 448}, {871, 135, 147, 504}},
};

// At 1280 x 720 the scale is 720 / 640 = 1.125 and the design is about 1137.8 wide, which puts the
// layout 88.9 to the right. Reel 0 then starts at 230.89 x 1.125 = 259.75, cut to pixel 259, and
// its width of 131 becomes 147.
TEST(ReelGeometryTest, ClipRectsInDesignUnitsAndPixels)
{
    for (const ClipCase& row : kClipCases) {
        // Each case starts from a fresh engine, so no frame or design size carries over from the
        // one before.
        resetEngine();
        engine::headless::setFrameSize(row.frameWidth, row.frameHeight);
        engine::headless::setDesignResolution(row.designWidth, row.designHeight);
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        const engine::Rect design =
            slots::reelClipRect(slots::reelPosition(row.reel).x, Util::offsetX(), Util::offsetY());
        // Only x includes the fractional screen offset, so it is compared with a float tolerance
        // and the other values exactly.
        EXPECT_FLOAT_EQ(design.origin.x, row.design.origin.x) << row.frameWidth << " reel " << row.reel;
        EXPECT_EQ(design.origin.y, row.design.origin.y);
        EXPECT_EQ(design.size, row.design.size);
        EXPECT_EQ(view->scissorRectInPixels(design.origin.x, design.origin.y, design.size.width, design.size.height),
                  row.pixels)
            << row.frameWidth << " reel " << row.reel;
    }
    // Leaves later tests without the last case's frame and design size.
    resetEngine();
}

}  // namespace
