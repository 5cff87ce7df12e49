// The comparison behind the golden images: a frame passes only within its tolerance and pixel budget.
#include "render_goldens.h"
#include "render_gl/png_file.h"

namespace {

using render_gl::RgbImage;
using testsupport::compareImages;

RgbImage grey(int width, int height, std::uint8_t level)
{
    RgbImage image(width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), level);
    return image;
}

TEST(GoldenImageTest, PixelsCountAsChangedOnlyBeyondTheTolerance)
{
    const RgbImage expected = grey(4, 3, 100);
    const struct {
        const char* what;
        int channelShift;
        int tolerance;
        int changed;
    } cases[] = {
        {"identical", 0, 0, 0},
        {"within the tolerance", 5, 5, 0},
        {"one past the tolerance", 6, 5, 1},
        {"darker counts too", -6, 5, 1},
    };
    for (const auto& c : cases) {
        RgbImage actual = expected;
        // Only the green channel of one pixel moves, to 105, 106 or 94, so at most one pixel can
        // count as changed.
        actual.at(2, 1)[1] = static_cast<std::uint8_t>(100 + c.channelShift);
        const testsupport::ImageDifference difference = compareImages(actual, expected, c.tolerance);
        EXPECT_TRUE(difference.sameSize) << c.what;
        EXPECT_EQ(difference.changedPixels, c.changed) << c.what;
        // The largest difference is reported even when tolerated: a shift of 5 gives 5 here with
        // no changed pixel.
        EXPECT_EQ(difference.largestChannelDifference, std::abs(c.channelShift)) << c.what;
    }
}

TEST(GoldenImageTest, AFrameOfAnotherSizeNeverMatches)
{
    if (testsupport::updatingGoldens()) {
        GTEST_SKIP() << "would write goldens";
    }
    // Both images hold 12 pixels and no byte difference exceeds 255, so only the differing shape
    // can tell them apart.
    EXPECT_FALSE(compareImages(grey(4, 3, 0), grey(3, 4, 0), 255).sameSize);
    EXPECT_FALSE(render_test::matchesGolden("no_such_golden", grey(2, 2, 0)));
}

TEST(GoldenImageTest, AFrameOverTheBudgetFailsAgainstItsGolden)
{
    // When goldens are being updated, the black frame below would be written as the sheet's
    // golden.
    if (testsupport::updatingGoldens()) {
        GTEST_SKIP() << "would write goldens";
    }
    // The sheet golden is small; a black frame of its size differs almost everywhere.
    const std::optional<RgbImage> golden = render_gl::readPng(std::string(GAME_GOLDEN_DIR) + "/sheet_frames.png");
    ASSERT_TRUE(golden.has_value());
    // Matching the golden against itself first shows that the file is found and readable, so the
    // failure expected next comes from the pixels.
    EXPECT_TRUE(render_test::matchesGolden("sheet_frames", *golden));
    EXPECT_FALSE(render_test::matchesGolden("sheet_frames", grey(golden->width, golden->height, 0)));
}

}  // namespace
