/*
 * Decides whether a rendered frame is close enough to its stored picture. matchesGolden either
 * rewrites the golden or reads it, has compareImages count the pixels that stray, and holds the
 * count against the budget. On a miss it leaves pictures in the output folder for a person to look
 * at. The two size-dependent steps are ordered: a difference picture is drawn only once the sizes
 * are known to agree.
 */
#include "golden/golden_image.h"

#include "render_gl/png_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace testsupport {

namespace {

// Gives a path such as <output>/<name>.diff.png and creates the folder on the way. An error there
// is swallowed rather than thrown, so it surfaces only as a picture that is not written.
std::string outputPath(const GoldenFolders& folders, const std::string& name, const char* kind)
{
    std::error_code ignored;
    std::filesystem::create_directories(folders.output, ignored);
    return folders.output + "/" + name + "." + kind + ".png";
}

// Changed pixels in white over a dimmed copy of the expected picture.
render_gl::RgbImage differencePicture(const render_gl::RgbImage& actual, const render_gl::RgbImage& expected,
                                      int tolerance)
{
    // Both pictures are read at the same coordinates, so they must be equal in size.
    render_gl::RgbImage picture(expected.width, expected.height);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::uint8_t* a = actual.at(x, y);
            const std::uint8_t* e = expected.at(x, y);
            bool changed = false;
            for (int c = 0; c < 3; ++c) {
                // The bytes are promoted to int before subtracting, so the difference can be
                // negative. At tolerance 12, 100 against 112 is unchanged and 100 against 113 is
                // changed.
                changed = changed || std::abs(a[c] - e[c]) > tolerance;
            }
            std::uint8_t* out = picture.at(x, y);
            for (int c = 0; c < 3; ++c) {
                // A quarter of the brightness is at most 63, which keeps even a white area apart
                // from the changed pixels.
                out[c] = changed ? 255 : static_cast<std::uint8_t>(e[c] / 4);
            }
        }
    }
    return picture;
}

}  // namespace

bool updatingGoldens()
{
    const char* update = std::getenv("GAME_UPDATE_GOLDENS");
    return update != nullptr && std::strcmp(update, "1") == 0;
}

ImageDifference compareImages(const render_gl::RgbImage& actual, const render_gl::RgbImage& expected, int tolerance)
{
    ImageDifference difference;
    // The counts stay 0 in this case, so a caller has to look at sameSize before trusting them.
    if (actual.width != expected.width || actual.height != expected.height) {
        difference.sameSize = false;
        return difference;
    }
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            int largest = 0;
            for (int c = 0; c < 3; ++c) {
                largest = std::max(largest, std::abs(actual.at(x, y)[c] - expected.at(x, y)[c]));
            }
            // Taken over every pixel, also those within the tolerance, while a pixel counts once
            // below however many of its channels stray.
            difference.largestChannelDifference = std::max(difference.largestChannelDifference, largest);
            difference.changedPixels += largest > tolerance ? 1 : 0;
        }
    }
    return difference;
}

::testing::AssertionResult matchesGolden(const GoldenFolders& folders, const std::string& name,
                                         const render_gl::RgbImage& actual, const GoldenBudget& budget)
{
    // Comes before the update branch, so that a frame that was not read back cannot replace a
    // golden.
    if (actual.empty()) {
        return ::testing::AssertionFailure() << "no frame was read back for " << name;
    }
    const std::string path = folders.golden + "/" + name + ".png";
    if (updatingGoldens()) {
        if (!render_gl::writePng(actual, path)) {
            return ::testing::AssertionFailure() << "the golden " << path << " cannot be written";
        }
        return ::testing::AssertionSuccess() << "golden rewritten: " << path;
    }
    const std::optional<render_gl::RgbImage> expected = render_gl::readPng(path);
    if (!expected) {
        render_gl::writePng(actual, outputPath(folders, name, "actual"));
        return ::testing::AssertionFailure() << "no golden " << path << " (after checking "
                                             << outputPath(folders, name, "actual")
                                             << ", make it with GAME_UPDATE_GOLDENS=1)";
    }
    const ImageDifference difference = compareImages(actual, *expected, budget.tolerance);
    // The budget is inclusive: with 40 allowed, 40 changed pixels pass and 41 fail.
    if (difference.sameSize && difference.changedPixels <= budget.changedPixels) {
        return ::testing::AssertionSuccess();
    }
    render_gl::writePng(actual, outputPath(folders, name, "actual"));
    if (!difference.sameSize) {
        return ::testing::AssertionFailure() << name << ": the frame is " << actual.width << " x " << actual.height
                                             << ", the golden " << expected->width << " x " << expected->height;
    }
    render_gl::writePng(differencePicture(actual, *expected, budget.tolerance), outputPath(folders, name, "diff"));
    return ::testing::AssertionFailure() << name << ": " << difference.changedPixels << " pixels differ by more than "
                                         << budget.tolerance << " (budget " << budget.changedPixels
                                         << ", largest difference " << difference.largestChannelDifference
                                         << "); see " << outputPath(folders, name, "diff");
}

}  // namespace testsupport
