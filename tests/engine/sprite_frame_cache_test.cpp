/*
 * Writes small sprite sheets and pictures to disk, loads them into the shared frame cache and
 * compares the frames it then finds by name. The two text helpers work together: format2 makes the
 * inside of one frame entry, and sheetText wraps the entries and the metadata into a whole
 * property list. Loading yields frames tied to a texture, which is named by the metadata or else
 * derived from the sheet's own name. Tests of bad input clear logLines right before the load, so
 * that the lines they count belong to that load alone.
 */
#include "widget_test_support.h"

#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

// One frame entry of a sheet, in the keys of its format.
struct Entry {
    std::string name;
    // Goes between the dict tags as it stands, so it must be well-formed XML in the keys of the
    // format the sheet declares.
    std::string body;
};

// Rects, offsets and sizes are passed as raw text, which lets a test write a malformed one such as
// "{0;0}". The sourceColorRect is the same dummy in each entry, so the expected places must follow
// from the offset and the source size alone.
std::string format2(const std::string& rect, bool rotated, const std::string& offset, const std::string& source)
{
    return "<key>frame</key><string>" + rect + "</string><key>offset</key><string>" + offset +
           "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string><key>sourceSize</key><string>" + source +
           "</string>";
}

// The format number is only written into the metadata and does not change the entries; the caller
// has to pass bodies that match it.
std::string sheetText(int format, const std::vector<Entry>& entries, const std::string& texture)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "<key>frames</key>\n<dict>\n";
    for (const Entry& entry : entries) {
        text += "<key>" + entry.name + "</key>\n<dict>" + entry.body + "</dict>\n";
    }
    text += "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>" + std::to_string(format) +
            "</integer>";
    // An empty name leaves the key out altogether, which is how a test reaches the fallback to the
    // sheet's own name.
    if (!texture.empty()) {
        text += "<key>textureFileName</key><string>" + texture + "</string>";
    }
    text += "</dict>\n</dict>\n</plist>\n";
    return text;
}

class SpriteFrameCacheTest : public enginetest::WidgetTest {
protected:
    SpriteFrameCache& cache() { return *SpriteFrameCache::getInstance(); }

    // Gives nullptr for a name the cache does not hold; several tests rely on that to show that a
    // frame is gone or was never added.
    SpriteFrame* frame(const std::string& name) { return cache().getSpriteFrameByName(name); }
};

TEST_F(SpriteFrameCacheTest, Format2SheetsGiveRectsRotationTrimAndTheTextureOfTheirMetadata)
{
    writePng("qv/gfx/packed.png", 128, 64);
    writeFile("qv/gfx/reels.plist",
              sheetText(2,
                        {{"plain.png", format2("{{2,4},{40,30}}", false, "{0,0}", "{40,30}")},
                         {"turned.png", format2("{{50,2},{20,10}}", true, "{0,0}", "{20,10}")},
                         {"trimmed.png", format2("{{80,2},{16,12}}", false, "{3,-2}", "{30,20}")}},
                        "packed.png"));

    ASSERT_TRUE(cache().addSpriteFramesWithFile("qv/gfx/reels.plist"));
    EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded("qv/gfx/reels.plist"));

    // The rect of "turned.png" keeps the upright size 20 x 10 as the sheet gives it; only the flag
    // tells that it is stored turned. For "trimmed.png" the last check works out to x = (30 - 16)
    // / 2 + 3 = 10 and y = (20 - 12) / 2 - 2 = 2.
    const struct {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    } expected[] = {
        {"plain.png", Rect(2, 4, 40, 30), false, Vec2(0, 0), Size(40, 30)},
        {"turned.png", Rect(50, 2, 20, 10), true, Vec2(0, 0), Size(20, 10)},
        {"trimmed.png", Rect(80, 2, 16, 12), false, Vec2(3, -2), Size(30, 20)},
    };
    for (const auto& e : expected) {
        SpriteFrame* found = frame(e.name);
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->getRect(), e.rect) << e.name;
        EXPECT_EQ(found->isRotated(), e.rotated) << e.name;
        EXPECT_EQ(found->getOffset(), e.offset) << e.name;
        EXPECT_EQ(found->getOriginalSize(), e.original) << e.name;
        EXPECT_EQ(found->getName(), e.name);
        // The metadata says just "packed.png"; the key shows that the name is looked up in the
        // sheet's own folder.
        EXPECT_EQ(found->getTexture()->getKey(), fullPath("qv/gfx/packed.png")) << e.name;
    }
    // The trimmed picture's place in its original: centred, then moved by the offset (y up).
    EXPECT_EQ(frame("trimmed.png")->getTrimmedRectInOriginal(), Rect(10, 2, 16, 12));
}

TEST_F(SpriteFrameCacheTest, Format3SheetsGiveAliasesAndFallBackToThePngOfTheSheetsName)
{
    writePng("qv/gfx/cicle.png", 64, 64);
    // Format 3 uses other keys for the same facts: textureRect for the place, spriteOffset for the
    // trim, spriteSourceSize for the original size. The offset {1,2} and the sizes all differ, so
    // a mixed-up key would show in the checks.
    const std::string body = "<key>aliases</key><array><string>ring.png</string></array>"
                             "<key>spriteOffset</key><string>{1,2}</string>"
                             "<key>spriteSize</key><string>{12,8}</string>"
                             "<key>spriteSourceSize</key><string>{16,14}</string>"
                             "<key>textureRect</key><string>{{4,6},{12,8}}</string>"
                             "<key>textureRotated</key><true/>";
    writeFile("qv/gfx/cicle.plist", sheetText(3, {{"cicle0.png", body}}, ""));

    ASSERT_TRUE(cache().addSpriteFramesWithFile("qv/gfx/cicle.plist"));
    SpriteFrame* found = frame("cicle0.png");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getRect(), Rect(4, 6, 12, 8));
    EXPECT_TRUE(found->isRotated());
    EXPECT_EQ(found->getOffset(), Vec2(1, 2));
    EXPECT_EQ(found->getOriginalSize(), Size(16, 14));
    // Compares pointers: the alias leads to the same frame object, not to a copy.
    EXPECT_EQ(frame("ring.png"), found);
    // The metadata names no texture, so "cicle.plist" leads to "cicle.png" beside it.
    EXPECT_EQ(found->getTexture()->getKey(), fullPath("qv/gfx/cicle.png"));
}

TEST_F(SpriteFrameCacheTest, ASecondLoadIsANoOpAndALaterSheetReplacesFramesOfTheSameName)
{
    writePng("qv/gfx/a.png", 64, 64);
    writePng("qv/gfx/b.png", 64, 64);
    writeFile("qv/gfx/a.plist", sheetText(2,
                                          {{"shared.png", format2("{{0,0},{10,10}}", false, "{0,0}", "{10,10}")},
                                           {"only-a.png", format2("{{0,0},{5,5}}", false, "{0,0}", "{5,5}")}},
                                          "a.png"));
    writeFile("qv/gfx/b.plist", sheetText(2, {{"shared.png", format2("{{20,0},{8,8}}", false, "{0,0}", "{8,8}")}},
                                          "b.png"));

    ASSERT_TRUE(cache().addSpriteFramesWithFile("qv/gfx/a.plist"));
    // Removing one frame leaves the sheet marked as loaded. If the next call read the file again,
    // "only-a.png" would come back. The call still returns true, since the sheet counts as loaded.
    cache().removeSpriteFrameByName("only-a.png");
    ASSERT_TRUE(cache().addSpriteFramesWithFile("qv/gfx/a.plist"));
    EXPECT_EQ(frame("only-a.png"), nullptr) << "the second load read the sheet again";

    ASSERT_TRUE(cache().addSpriteFramesWithFile("qv/gfx/b.plist"));
    ASSERT_NE(frame("shared.png"), nullptr);
    // The rect and the texture both have to come from the later sheet; a frame with the new rect
    // on the old picture would draw the wrong area.
    EXPECT_EQ(frame("shared.png")->getRect(), Rect(20, 0, 8, 8));
    EXPECT_EQ(frame("shared.png")->getTexture()->getKey(), fullPath("qv/gfx/b.png"));

    // A sprite keeps the frame it shows when the cache lets it go.
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("shared.png");
    // The sprite is never added to a scene, so the test holds its own reference until the release
    // below.
    sprite->retain();
    cache().removeSpriteFrames();
    // Emptying the cache also forgets which sheets were loaded, unlike the removal of a single
    // frame above.
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded("qv/gfx/b.plist"));
    EXPECT_EQ(sprite->getSpriteFrame()->getRect(), Rect(20, 0, 8, 8));
    sprite->release();
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsAddNoFrameAndLogOneLine)
{
    writePng("qv/gfx/t.png", 32, 32);
    const std::string good = format2("{{0,0},{4,4}}", false, "{0,0}", "{4,4}");
    // Each case is broken in one respect only. The format 1 sheet has a good frame and an existing
    // texture, so the format alone is to blame, and the last sheet differs from a valid one just
    // in its texture name.
    const struct {
        const char* what;
        std::string text;
        const char* logPart;
    } cases[] = {
        {"not a property list", "<plist><dict><key>frames</key>", "line"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no frames"},
        {"format 1", sheetText(1, {{"f.png", good}}, "t.png"), "format 1"},
        {"missing texture", sheetText(2, {{"f.png", good}}, "absent.png"), "absent.png is missing"},
    };
    for (const auto& c : cases) {
        // The cases share one file name. That works only because a failed load is not remembered:
        // otherwise the next case would be taken as loaded already and return true.
        writeFile("qv/gfx/broken.plist", c.text);
        logLines.clear();
        EXPECT_FALSE(cache().addSpriteFramesWithFile("qv/gfx/broken.plist")) << c.what;
        EXPECT_EQ(frame("f.png"), nullptr) << c.what;
        EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded("qv/gfx/broken.plist")) << c.what;
        // Fatal, because the lines below index the first log line.
        ASSERT_EQ(logLines.size(), 1u) << c.what;
        EXPECT_NE(logLines[0].find(c.logPart), std::string::npos) << c.what << ": " << logLines[0];
        EXPECT_NE(logLines[0].find("broken.plist"), std::string::npos) << c.what << ": " << logLines[0];
    }

    logLines.clear();
    EXPECT_FALSE(cache().addSpriteFramesWithFile("qv/gfx/nowhere.plist"));
    EXPECT_EQ(linesContaining("nowhere.plist"), 1u);
}

TEST_F(SpriteFrameCacheTest, MalformedFramesAreLeftOutWithALineEachAndTheRestLoad)
{
    writePng("qv/gfx/t.png", 32, 32);
    // The three bad entries lack a rect, separate the offset with a semicolon, and give a negative
    // width. Loading still succeeds, and each bad frame must be named in exactly one log line so
    // that it can be found in a large sheet.
    writeFile("qv/gfx/mixed.plist",
              sheetText(2,
                        {{"good.png", format2("{{0,0},{4,4}}", false, "{0,0}", "{4,4}")},
                         {"no-rect.png", "<key>rotated</key><false/>"},
                         {"bad-offset.png", format2("{{0,0},{4,4}}", false, "{0;0}", "{4,4}")},
                         {"negative.png", format2("{{0,0},{-4,4}}", false, "{0,0}", "{4,4}")}},
                        "t.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("qv/gfx/mixed.plist"));
    EXPECT_NE(frame("good.png"), nullptr);
    for (const char* name : {"no-rect.png", "bad-offset.png", "negative.png"}) {
        EXPECT_EQ(frame(name), nullptr) << name;
        EXPECT_EQ(linesContaining(name), 1u) << name;
    }
}

TEST_F(SpriteFrameCacheTest, SheetFramesShareTheTextureOfABatchOfTheSameImage)
{
    writePng("qv/gfx/cicle.png", 64, 32);
    writePng("qv/gfx/other.png", 8, 8);
    writeFile("qv/gfx/cicle.plist",
              sheetText(2, {{"cicle0.png", format2("{{0,0},{16,16}}", false, "{0,0}", "{16,16}")}}, "cicle.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("qv/gfx/cicle.plist"));

    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("qv/gfx/cicle.png", 29);
    ASSERT_NE(batch->getTexture(), nullptr);
    // The same object, not just the same picture: the sheet and the batch both get it through the
    // texture cache. A batch takes only sprites of its own texture, so the frame's sprite would be
    // refused below if the image had been loaded twice.
    EXPECT_EQ(batch->getTexture(), frame("cicle0.png")->getTexture());

    engine::Sprite* circle = engine::Sprite::createWithSpriteFrameName("cicle0.png");
    batch->addChild(circle);
    EXPECT_EQ(circle->getParent(), batch);

    // Two children are refused, one for its other texture and one for not being a sprite. Each
    // costs one log line and stays without a parent, so the batch still has a single child.
    logLines.clear();
    engine::Sprite* stranger = engine::Sprite::create("qv/gfx/other.png");
    batch->addChild(stranger);
    batch->addChild(engine::Node::create());
    EXPECT_EQ(stranger->getParent(), nullptr);
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(SpriteFrameCacheTest, AFrameOfAGivenSizeCanBeRegisteredWithoutAnyFile)
{
    // Stands in for a picture when a test needs only a name and a size. The frame gets a texture
    // of that size, so a sprite made from it is not empty and measures 136 x 112 like one from a
    // real file.
    SpriteFrame* registered = cache().addBlankSpriteFrame("qv1-wild.png", Size(136, 112));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(frame("qv1-wild.png"), registered);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("qv1-wild.png");
    EXPECT_FALSE(sprite->isEmpty());
    EXPECT_EQ(sprite->getContentSize(), Size(136, 112));
    EXPECT_EQ(sprite->getTexture()->getWidth(), 136);

    // The test reset forgets it.
    engine::headless::reset();
    EXPECT_EQ(frame("qv1-wild.png"), nullptr);
}

}  // namespace
