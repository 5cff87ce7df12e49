// Golden images: a rendered frame compared with a committed PNG under a per-pixel tolerance and a budget of
// pixels that may differ; GAME_UPDATE_GOLDENS=1 rewrites the committed PNGs instead.
#pragma once

#include "render_gl/rgb_image.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

struct ImageDifference {
    bool sameSize = true;
    // Pixels with a channel further than the tolerance from the other picture's.
    int changedPixels = 0;
    int largestChannelDifference = 0;
};

ImageDifference compareImages(const render_gl::RgbImage& actual, const render_gl::RgbImage& expected, int tolerance);

struct GoldenBudget {
    // How far a channel may stray before its pixel counts as changed (rounding on another rasteriser).
    int tolerance = 12;
    // How many changed pixels pass (edges that fall the other way).
    int changedPixels = 40;
};

// Where a suite keeps its goldens (committed, in the source tree) and leaves the frames that missed them
// (in the build tree).
struct GoldenFolders {
    std::string golden;
    std::string output;
};

// GAME_UPDATE_GOLDENS=1 is set: goldens are being rewritten.
bool updatingGoldens();

// Compares with <golden folder>/<name>.png. A mismatch writes <name>.actual.png and <name>.diff.png into the
// output folder. With GAME_UPDATE_GOLDENS=1 in the environment the golden is written from this frame
// instead, and the check passes.
::testing::AssertionResult matchesGolden(const GoldenFolders& folders, const std::string& name,
                                         const render_gl::RgbImage& actual, const GoldenBudget& budget = {});

}  // namespace testsupport
