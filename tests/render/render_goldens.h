// The render suite's goldens, kept in tests/render/golden/; frames that miss theirs are left in the build's
// render-output folder.
#pragma once

#include "golden/golden_image.h"

namespace render_test {

inline const testsupport::GoldenFolders kGoldenFolders{GAME_GOLDEN_DIR, GAME_RENDER_OUTPUT_DIR};

inline ::testing::AssertionResult matchesGolden(const std::string& name, const render_gl::RgbImage& actual,
                                                const testsupport::GoldenBudget& budget = {})
{
    return testsupport::matchesGolden(kGoldenFolders, name, actual, budget);
}

}  // namespace render_test
