// Every bitmap font describes the printable characters on a page image that lies next to it.
#include <gtest/gtest.h>

#include "resources/bitmap_font_file.h"
#include "resources/generated_set.h"
#include "resources/image_file.h"

namespace resource_check {
namespace {

// Codes 32 to 126 are the printable ASCII characters, space included.
constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;

// The glyph's rectangle must lie inside the page, because alphaAt does not check its indexes. An
// empty rectangle gives false.
bool anyVisibleIn(const DecodedImage& page, const FontGlyph& glyph) {
    for (int y = glyph.y; y < glyph.y + glyph.height; ++y) {
        for (int x = glyph.x; x < glyph.x + glyph.width; ++x) {
            if (page.alphaAt(x, y) != 0) {
                return true;
            }
        }
    }
    return false;
}

// A failed ASSERT returns only from this function, so the test goes on to the next font. The trace
// adds the font's path to each failure.
void checkFont(const FontEntry& entry) {
    SCOPED_TRACE(entry.path);
    std::string error;
    const auto font = readBitmapFont(generatedPath(entry.path), error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->size, entry.size);
    EXPECT_EQ(font->pages, 1);
    EXPECT_GT(font->lineHeight, 0);
    EXPECT_LE(font->base, font->lineHeight);
    // Page 0 must exist here, as at(0) below would throw without it.
    ASSERT_EQ(font->pageFiles.count(0), 1U);
    // The page name is relative to the font's own directory: qv/a/b.fnt with page c.png reads
    // qv/a/c.png.
    const auto page = readPng(generatedPath(directoryOf(entry.path) + "/" + font->pageFiles.at(0)), error);
    ASSERT_TRUE(page) << error;
    EXPECT_EQ(page->width, font->scaleW);
    EXPECT_EQ(page->height, font->scaleH);
    EXPECT_EQ(font->declaredChars, static_cast<int>(font->glyphs.size()));

    for (int code = kFirstChar; code <= kLastChar; ++code) {
        const auto found = font->glyphs.find(code);
        if (found == font->glyphs.end()) {
            ADD_FAILURE() << "no glyph for character " << code;
            continue;
        }
        const FontGlyph& glyph = found->second;
        EXPECT_EQ(glyph.page, 0) << code;
        EXPECT_GT(glyph.xadvance, 0) << code;
        // The right and bottom edges are exclusive: on a page 256 wide, x=250 with width 6 ends at
        // 256 and fits, while width 7 does not.
        const bool inside = glyph.x >= 0 && glyph.y >= 0 && glyph.width >= 0 && glyph.height >= 0 &&
                            glyph.x + glyph.width <= page->width && glyph.y + glyph.height <= page->height;
        EXPECT_TRUE(inside) << "glyph " << code << " lies outside the page";
        // Pixels are read only for glyphs inside the page. The space may be blank or have no
        // width.
        if (inside && code != ' ') {
            EXPECT_TRUE(glyph.width > 0 && anyVisibleIn(*page, glyph)) << "glyph " << code << " is blank";
        }
    }
    for (const auto& kerning : font->kernings) {
        EXPECT_TRUE(font->glyphs.count(kerning.first) && font->glyphs.count(kerning.second))
            << "kerning " << kerning.first << "," << kerning.second << " names a missing glyph";
    }
}

TEST(GeneratedFonts, EveryFontDescribesThePrintableCharactersOnItsPage) {
    const auto& list = listedResources();
    ASSERT_FALSE(list.fonts.empty());
    for (const auto& font : list.fonts) {
        checkFont(font);
    }
}

}  // namespace
}  // namespace resource_check
