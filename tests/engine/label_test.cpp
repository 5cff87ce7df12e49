/*
 * Lays out text with a tiny bitmap font, and with the built-in face, and compares sizes, glyph
 * rectangles, texture coordinates and renderer output with values worked out by hand. The fixture
 * writes the font and its page picture before each test, and labels then load them by path. Layout
 * results can be read from a label at once, but what the renderer received appears only after
 * headless::step(). The failure tests count log lines in a shared list, so they clear it before
 * each load they measure.
 */
#include "widget_test_support.h"

#include "engine/label.h"

namespace {

using engine::Color4B;
using engine::Label;
using engine::Rect;
using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;
namespace headless = engine::headless;

// Line height 20 on a 64 x 64 page. A: 10 x 12 at (0, 0), offsets (1, 2), advance 11. B: 8 x 12 at
// (10, 0), offsets (0, 2), advance 9. W: 14 x 12 at (20, 0), offsets (0, 4), advance 15. Space: advance 5.
// Kerning A-B -2 and W-A -3.
constexpr const char* kFont = "info face=\"Test\" size=16\n"
                              "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
                              "page id=0 file=\"test.png\"\n"
                              "chars count=4\n"
                              "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0 chnl=15\n"
                              "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n"
                              "char id=87 x=20 y=0 width=14 height=12 xoffset=0 yoffset=4 xadvance=15 page=0 chnl=15\n"
                              "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
                              "kernings count=2\n"
                              "kerning first=65 second=66 amount=-2\n"
                              "kerning first=87 second=65 amount=-3\n";

class LabelTest : public enginetest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The picture goes into the same folder as the font, which names its page simply as
        // "test.png".
        writePng("qv/fnt/test.png", 64, 64);
        writeFile("qv/fnt/test.fnt", kFont);
    }

    // The quads' rects (bottom-left corner and size), in the label's space.
    static std::vector<Rect> glyphRects(const Label* label)
    {
        std::vector<Rect> rects;
        // Corner 0 is the bottom left and corner 2 the top right. With y pointing up, a glyph's
        // bottom is the line's top minus its offset and height: A on a single line of 20 sits at
        // 20 - 2 - 12 = 6, and W at 20 - 4 - 12 = 4.
        for (const auto& glyph : label->getGlyphQuads()) {
            rects.emplace_back(glyph.corners[0], Size(glyph.corners[2].x - glyph.corners[0].x,
                                                      glyph.corners[2].y - glyph.corners[0].y));
        }
        return rects;
    }
};

TEST_F(LabelTest, LayoutPlacesPenKerningLinesBreaksAndAlignment)
{
    // A maxWidth of 0 means no limit. A line's width is the sum of advances and kernings, not the
    // reach of the pictures: "WA" is 15 - 3 + 11 = 23. Alignment shifts shorter lines within the
    // widest one: under "AB" (18), a lone A (11) moves by 3.5 when centred and by 7 when
    // right-aligned, and its own offset of 1 gives 4.5 and 8.
    const struct {
        const char* what;
        std::string text;
        float maxWidth;
        TextHAlignment alignment;
        Size size;
        std::vector<Rect> glyphs;
    } cases[] = {
        // A at pen 0; B at pen 11 - 2 (kerning); the line is 9 + 9 wide.
        {"pen and kerning", "AB", 0, TextHAlignment::LEFT, Size(18, 20), {Rect(1, 6, 10, 12), Rect(9, 6, 8, 12)}},
        {"kerning the other way round", "WA", 0, TextHAlignment::LEFT, Size(23, 20),
         {Rect(0, 4, 14, 12), Rect(13, 6, 10, 12)}},
        {"a new line one line height lower", "A\nB", 0, TextHAlignment::LEFT, Size(11, 40),
         {Rect(1, 26, 10, 12), Rect(0, 6, 8, 12)}},
        {"blanks advance without a quad", "A A", 0, TextHAlignment::LEFT, Size(27, 20),
         {Rect(1, 6, 10, 12), Rect(17, 6, 10, 12)}},
        // "AB A" reaches 34 > 30 at the second A: the line breaks at the space.
        {"break at the last space", "AB AB", 30, TextHAlignment::LEFT, Size(18, 40),
         {Rect(1, 26, 10, 12), Rect(9, 26, 8, 12), Rect(1, 6, 10, 12), Rect(9, 6, 8, 12)}},
        // The space itself reaches 23 > 20: the break drops it.
        {"break on the overflowing space", "AB AB", 20, TextHAlignment::LEFT, Size(18, 40),
         {Rect(1, 26, 10, 12), Rect(9, 26, 8, 12), Rect(1, 6, 10, 12), Rect(9, 6, 8, 12)}},
        {"a line without a space runs on", "ABW", 20, TextHAlignment::LEFT, Size(33, 20),
         {Rect(1, 6, 10, 12), Rect(9, 6, 8, 12), Rect(18, 4, 14, 12)}},
        {"a leading space leaves no empty line", " AB", 15, TextHAlignment::LEFT, Size(23, 20),
         {Rect(6, 6, 10, 12), Rect(14, 6, 8, 12)}},
        {"centred lines", "AB\nA", 0, TextHAlignment::CENTER, Size(18, 40),
         {Rect(1, 26, 10, 12), Rect(9, 26, 8, 12), Rect(4.5f, 6, 10, 12)}},
        {"right-aligned lines", "AB\nA", 0, TextHAlignment::RIGHT, Size(18, 40),
         {Rect(1, 26, 10, 12), Rect(9, 26, 8, 12), Rect(8, 6, 10, 12)}},
        {"empty text", "", 0, TextHAlignment::LEFT, Size(0, 0), {}},
        {"a blank line counts", "A\n", 0, TextHAlignment::LEFT, Size(11, 40), {Rect(1, 26, 10, 12)}},
    };
    // The font file stays the same for each row, so a row needs only its text, width and
    // alignment. The row's description is added to a failure because the loop hides which one was
    // running.
    for (const auto& c : cases) {
        Label* label = Label::createWithBMFont(c.text, "qv/fnt/test.fnt", c.maxWidth, c.alignment);
        EXPECT_EQ(label->getContentSize(), c.size) << c.what;
        EXPECT_EQ(glyphRects(label), c.glyphs) << c.what;
    }
}

TEST_F(LabelTest, GlyphsTakeTheirPictureFromThePageWithTheImageOffset)
{
    // A covers 10 x 12 pixels at the page's origin, so its coordinates reach 10 / 64 = 0.15625 and
    // 12 / 64 = 0.1875. The corners start at the bottom left and v grows downwards, hence the
    // larger v first. The offset (16, 32) adds 0.25 and 0.5 to them.
    const struct {
        Vec2 offset;
        engine::Corners texCoords;
    } cases[] = {
        {Vec2(0, 0), {Vec2(0, 0.1875f), Vec2(0.15625f, 0.1875f), Vec2(0.15625f, 0), Vec2(0, 0)}},
        {Vec2(16, 32), {Vec2(0.25f, 0.6875f), Vec2(0.40625f, 0.6875f), Vec2(0.40625f, 0.5f), Vec2(0.25f, 0.5f)}},
    };
    for (const auto& c : cases) {
        Label* label = Label::createWithBMFont("A", "qv/fnt/test.fnt", 0, TextHAlignment::LEFT, c.offset);
        ASSERT_EQ(label->getGlyphQuads().size(), 1u);
        enginetest::expectCornersNear(label->getGlyphQuads()[0].texCoords, c.texCoords, "image offset");
    }
}

TEST_F(LabelTest, TheRendererGetsTextFontTransformAndColourWithOpacity)
{
    engine::Scene* scene = startScene();
    Label* label = Label::createWithBMFont("AB", "qv/fnt/test.fnt");
    label->setPosition(100, 50);
    label->setColor({255, 200, 0});
    // The opacity reaches the renderer as the alpha of the label's colour, next to the unchanged
    // red, green and blue.
    label->setOpacity(77);
    scene->addChild(label);
    headless::step();

    const auto& labels = headless::renderer().labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "AB");
    EXPECT_EQ(labels[0].font, "qv/fnt/test.fnt");
    EXPECT_EQ(labels[0].color, Color4B(255, 200, 0, 77));
    ASSERT_EQ(labels[0].glyphs.size(), 2u);
    // Anchored at its middle: the 18 x 20 label's origin is at (91, 40).
    EXPECT_EQ(labels[0].transform.transformPoint(Vec2(0, 0)), Vec2(91, 40));

    label->setString("A");
    // The renderer's list describes the latest frame, so the new text needs another step before it
    // can be seen there.
    headless::step();
    EXPECT_EQ(headless::renderer().labels().at(0).text, "A");
    EXPECT_EQ(label->getContentSize(), Size(11, 20));
}

TEST_F(LabelTest, ReplacingTheFontKeepsTheTextAndMissingFontsGiveEmptyLabels)
{
    // The tall font has no kernings and an advance of 30, so "AA" becomes 60 x 50, a size that no
    // leftover metric of the first font could give.
    writeFile("qv/fnt/tall.fnt", "common lineHeight=50 base=40 scaleW=64 scaleH=64 pages=1\n"
                                 "page id=0 file=\"test.png\"\n"
                                 "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=30\n");
    // The broken fonts fail at different stages: one file lacks its common line, one names a page
    // picture that does not exist, and the third path in the loop below is not written at all.
    writeFile("qv/fnt/no-common.fnt", "page id=0 file=\"test.png\"\n");
    writeFile("qv/fnt/no-page.fnt", "common lineHeight=10\npage id=0 file=\"absent.png\"\n");
    engine::Scene* scene = startScene();
    Label* label = Label::createWithBMFont("AA", "qv/fnt/test.fnt");
    scene->addChild(label);

    label->setBMFontFilePath("qv/fnt/tall.fnt");
    EXPECT_EQ(label->getString(), "AA");
    EXPECT_EQ(label->getFontName(), "qv/fnt/tall.fnt");
    EXPECT_EQ(label->getContentSize(), Size(60, 50));

    for (const char* broken : {"qv/fnt/missing.fnt", "qv/fnt/no-common.fnt", "qv/fnt/no-page.fnt"}) {
        // Cleared so that the counts below cover this one load: a failure has to give exactly one
        // line, and that line has to name the font.
        logLines.clear();
        label->setBMFontFilePath(broken);
        EXPECT_EQ(logLines.size(), 1u) << broken;
        EXPECT_EQ(linesContaining(broken), 1u) << broken;
        EXPECT_TRUE(label->isEmpty()) << broken;
        // The text outlives the failed load, although the label has no glyphs and no size. This is
        // what lets a later working font bring it back.
        EXPECT_EQ(label->getString(), "AA") << broken;
        EXPECT_EQ(label->getContentSize(), Size(0, 0)) << broken;
        headless::step();
        // The label is still in the running scene, yet an empty one hands nothing to the renderer.
        EXPECT_TRUE(headless::renderer().labels().empty()) << broken;

        logLines.clear();
        // A bad font does not make creation fail: callers get an empty label, not null. The
        // failure is logged again here although the same path has just failed for the other label.
        Label* made = Label::createWithBMFont("A", broken);
        ASSERT_NE(made, nullptr) << broken;
        EXPECT_TRUE(made->isEmpty()) << broken;
        EXPECT_EQ(logLines.size(), 1u) << broken;
    }

    // Recovery needs no new setString: the kept "AA" is laid out again, 11 + 11 wide.
    label->setBMFontFilePath("qv/fnt/test.fnt");
    EXPECT_FALSE(label->isEmpty());
    EXPECT_EQ(label->getContentSize(), Size(22, 20));
}

TEST_F(LabelTest, UnknownCharactersAreSkippedWithOneLogLinePerLabel)
{
    Label* label = Label::createWithBMFont("A?B", "qv/fnt/test.fnt");
    // The skipped character leaves neither a gap nor a break in the kerning: B still sits at 11 -
    // 2 = 9, as if the text were "AB".
    EXPECT_EQ(glyphRects(label), (std::vector<Rect>{Rect(1, 6, 10, 12), Rect(9, 6, 8, 12)}));
    label->setString("?!");
    // The byte 0xff cannot occur in UTF-8, so this checks that bad input costs only that character
    // and the A still gets its quad. The literal is split because a hex escape would otherwise
    // take the A as another digit.
    label->setString("\xff" "A");
    EXPECT_EQ(label->getGlyphQuads().size(), 1u);
    EXPECT_EQ(linesContaining("missing from font"), 1u);

    // A second label reports for itself, once for its two unknown characters. The first label has
    // stayed at one line through three texts.
    Label::createWithBMFont("$1", "qv/fnt/test.fnt");
    EXPECT_EQ(linesContaining("missing from font"), 2u);
}

// Game labels derive from the label and initialise it themselves.
class AmountLabel : public Label {
public:
    static AmountLabel* create(long amount, const std::string& font)
    {
        // The arguments are handed on to init below, so the two signatures have to stay in step.
        return engine::createWithInit<AmountLabel>(amount, font);
    }
    bool init(long amount, const std::string& font)
    {
        return initWithBMFont(amount > 0 ? "AB" : "A", font);
    }
};

TEST_F(LabelTest, ALabelCanBeSubclassed)
{
    AmountLabel* label = AmountLabel::create(5, "qv/fnt/test.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "AB");
    // The centre anchor comes with the shared initialisation, so a subclass gets it without going
    // through one of the label's own factories.
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getContentSize(), Size(18, 20));
}

TEST_F(LabelTest, SystemFontLabelsMeasureWithTheBuiltInFace)
{
    engine::Scene* scene = startScene();
    Label* label = Label::createWithSystemFont("UID:42", "Arial", 20, TextHAlignment::CENTER);
    // Six characters of 0.6 x 20 by a line of 1.2 x 20.
    EXPECT_EQ(label->getContentSize(), Size(72, 24));
    EXPECT_EQ(label->getFontName(), "Arial");
    EXPECT_EQ(label->getGlyphQuads().size(), 6u);
    // The longest line has four characters, blank included: 4 x 12 = 48 wide, and two lines of 24
    // make 48 high. The blank and the line break get no quad, which leaves four.
    label->setString("ab c\nd");
    EXPECT_EQ(label->getContentSize(), Size(48, 48));
    EXPECT_EQ(label->getGlyphQuads().size(), 4u);
    EXPECT_EQ(label->getLineCount(), 2);
    scene->addChild(label);
    headless::step();
    ASSERT_EQ(headless::renderer().labels().size(), 1u);
    EXPECT_EQ(headless::renderer().labels()[0].font, "Arial");
    // With no colour or opacity set, a label is drawn in opaque white.
    EXPECT_EQ(headless::renderer().labels()[0].color, Color4B(255, 255, 255, 255));
}

}  // namespace
