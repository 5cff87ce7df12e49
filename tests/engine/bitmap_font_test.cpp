/*
 * Feeds bitmap font descriptions to the parser as strings and checks the font data or the refusal
 * that comes back. There are two levels of failure: a bad record is left out and noted in the
 * font's problems, while a text without usable metrics or a first page yields no font and fills
 * the error string.
 */
#include "engine/bitmap_font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::BitmapFontData;
using engine::Rect;

TEST(BitmapFontTest, ReadsTheRecordsOfTheTextForm)
{
    // The text mixes forms the parser has to accept: a quoted value with spaces, a \r\n line end,
    // repeated spaces between fields and negative offsets.
    const std::string text =
        "info face=\"DejaVu Sans Bold\" size=32 bold=1 italic=0 charset=\"\" padding=0,0,0,0 spacing=2,2\r\n"
        "common lineHeight=38 base=30 scaleW=256 scaleH=128 pages=1 packed=0\n"
        "page id=0 file=\"fnt12.png\"\n"
        "chars count=2\n"
        "char id=65   x=2 y=4 width=20 height=24 xoffset=-1 yoffset=6 xadvance=21 page=0 chnl=15\n"
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
        "kernings count=1\n"
        "kerning first=65 second=86 amount=-2\n";
    std::string error;
    const auto font = engine::parseBitmapFont(text, error);
    // An assertion that stops the test is needed here, because the lines below dereference the
    // font.
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->face, "DejaVu Sans Bold");
    EXPECT_EQ(font->size, 32);
    EXPECT_EQ(font->lineHeight, 38.0f);
    EXPECT_EQ(font->base, 30.0f);
    EXPECT_EQ(font->scaleW, 256);
    EXPECT_EQ(font->scaleH, 128);
    ASSERT_EQ(font->pages.size(), 1u);
    EXPECT_EQ(font->pages[0], "fnt12.png");
    ASSERT_EQ(font->glyphs.size(), 2u);
    // Glyphs are keyed by code point, so id 65 is found under U'A' and id 32 under the space,
    // which has no area but still advances by 9.
    const auto& a = font->glyphs.at(U'A');
    EXPECT_EQ(a.source, Rect(2, 4, 20, 24));
    EXPECT_EQ(a.xOffset, -1.0f);
    EXPECT_EQ(a.yOffset, 6.0f);
    EXPECT_EQ(a.xAdvance, 21.0f);
    EXPECT_EQ(font->glyphs.at(U' ').xAdvance, 9.0f);
    // The pair 65, 86 is kept although the text has no glyph for 86.
    EXPECT_EQ(font->kernings.at(BitmapFontData::kerningKey(U'A', U'V')), -2.0f);
    EXPECT_TRUE(font->problems.empty());
}

TEST(BitmapFontTest, BadRecordsAreLeftOutAndAFontWithoutMetricsOrPageIsRefused)
{
    const std::string common = "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\npage id=0 file=\"a.png\"\n";
    std::string error;
    const auto font = engine::parseBitmapFont(common +
                                                  "char id=66 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0\n"
                                                  "char id=67 x=-1 y=0 width=4 height=4 xoffset=0 yoffset=0 "
                                                  "xadvance=5\n"
                                                  "char id=68 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 "
                                                  "xadvance=5 page=1\n"
                                                  "char id=69 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 "
                                                  "xadvance=x5\n"
                                                  "kerning first=66 amount=1\n"
                                                  "page id=99 file=\"b.png\"\n"
                                                  "char id=70 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 "
                                                  "xadvance=5\n",
                                              error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->glyphs.size(), 1u);
    EXPECT_EQ(font->glyphs.count(U'F'), 1u);
    // The six are char 66 without xadvance, 67 with a negative x, 68 on a page that does not
    // exist, 69 with a non-number, the kerning without a second id, and page 99 where one page is
    // declared. Char 70 comes last and is still read, so a bad record does not end the parse.
    ASSERT_EQ(font->problems.size(), 6u);
    EXPECT_NE(font->problems[0].find("line 3: char without a valid xadvance"), std::string::npos)
        << font->problems[0];

    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } refused[] = {
        {"empty", "", "no common"},
        {"no line height", "common base=8\npage id=0 file=\"a.png\"\n", "positive lineHeight"},
        {"zero line height", "common lineHeight=0\npage id=0 file=\"a.png\"\n", "positive lineHeight"},
        {"no page", "common lineHeight=10\n", "no page 0"},
        {"only page 1", "common lineHeight=10\npage id=1 file=\"b.png\"\n", "no page 0"},
    };
    for (const auto& c : refused) {
        // Text left from the case before could otherwise satisfy the search for the reason.
        error.clear();
        EXPECT_FALSE(engine::parseBitmapFont(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
