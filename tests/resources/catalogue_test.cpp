// The resource list itself: readable, every name once, every file below the resource prefix.
#include <gtest/gtest.h>

#include <set>

#include "resources/generated_set.h"

namespace resource_check {
namespace {

TEST(ResourceList, EveryFileIsListedOnceBelowTheResourcePrefix) {
    const auto& list = listedResources();
    EXPECT_TRUE(list.errors.empty());
    std::set<std::string> files;
    std::set<std::string> frames;
    // One set serves images, sheets, textures, fonts, particles and sounds, so a path shared by
    // two kinds of resource fails as well.
    const auto addFile = [&](const std::string& path) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(path.rfind("qv/", 0), 0U) << path;
        EXPECT_TRUE(files.insert(path).second) << path << " is listed twice";
    };
    for (const auto& image : list.images) addFile(image.name);
    for (const auto& sheet : list.sheets) {
        addFile(sheet.path);
        addFile(sheet.texture);
        EXPECT_FALSE(sheet.frames.empty()) << sheet.path;
        for (const auto& frame : sheet.frames) {
            // Frame names share one set across the sheets because the engine looks a frame up by
            // name alone.
            EXPECT_TRUE(frames.insert(frame.name).second) << frame.name << " is in two sheets";
        }
    }
    for (const auto& font : list.fonts) addFile(font.path);
    for (const auto& particle : list.particles) {
        addFile(particle.path);
        addFile(particle.texture);
    }
    for (const auto& sound : list.sounds) addFile(sound.name + ".mp3");
}

TEST(ResourceList, ReaderReportsLinesItCannotUse) {
    // Three of the six lines must be refused: the frame with no sheet before it, the size that is
    // not a number, and the unknown kind. The others must still be read, including the last frame
    // with its trailing comment.
    const auto catalogue = parseCatalogue(
        "image qv/gfx/a.png size=10x20\n"
        "frame orphan.png size=4x4\n"
        "image qv/gfx/b.png size=ten\n"
        "widget qv/x\n"
        "sheet qv/gfx/s.plist texture=qv/gfx/s.png format=2\n"
        "frame f.png size=3x5   # a comment\n");
    ASSERT_EQ(catalogue.images.size(), 1U);
    EXPECT_EQ(catalogue.images[0].height, 20);
    ASSERT_EQ(catalogue.sheets.size(), 1U);
    ASSERT_EQ(catalogue.sheets[0].frames.size(), 1U);
    EXPECT_EQ(catalogue.sheets[0].frames[0].width, 3);
    EXPECT_EQ(catalogue.errors.size(), 3U);
}

}  // namespace
}  // namespace resource_check
