/*
 * Draws sprites with the headless renderer and checks what it recorded. A test puts sprites into a
 * running scene, calls headless::step() to draw one frame, and then reads the quads, batches and
 * steps of that frame. Nodes count y upwards while texture coordinates count it downwards, so the
 * bottom edge of a picture has the larger second texture coordinate. Changes to a sprite show up
 * in the record only after the next step.
 */
#include "widget_test_support.h"

#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::Corners;
using engine::Rect;
using engine::Size;
using engine::Vec2;
namespace headless = engine::headless;

class SpriteTest : public enginetest::WidgetTest {
protected:
    // Refers to the renderer's own list, which holds the quads of the latest step only. Read it
    // again after each step.
    const std::vector<engine::RecordedQuad>& quads() { return headless::renderer().quads(); }
};

// Checks the arithmetic from frame to screen. First case: a 40 x 30 picture centred at (100, 100)
// starts at x = 100 - 20 = 80 and y = 100 - 15 = 85. In the 100 x 100 texture its rect spans 10 to
// 50 across and 20 to 50 down, hence 0.1 to 0.5 and 0.2 to 0.5.
TEST_F(SpriteTest, QuadsPlaceTheFramesPictureAndItsTextureCoordinates)
{
    engine::Scene* scene = startScene();
    engine::Texture* texture = engine::TextureCache::getInstance()->addBlankTexture("atlas", 100, 100);
    const struct {
        const char* what;
        // The size is that of the upright picture, also when the frame is stored turned. The
        // second case therefore covers 10 to 40 across and 20 to 60 down in the texture.
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
        Vec2 position;
        Vec2 anchor;
        // In degrees, clockwise.
        float rotation;
        // In the order bottom left, bottom right, top right, top left of the upright picture. The
        // texture coordinates use the same order, so a turned frame shows in them as a shifted
        // sequence while its corners stay as in the first case.
        Corners corners;
        Corners texCoords;
    } cases[] = {
        {"upright, centred on its anchor", Rect(10, 20, 40, 30), false, Vec2(), Size(40, 30), Vec2(100, 100),
         Vec2(0.5f, 0.5f), 0.0f, {Vec2(80, 85), Vec2(120, 85), Vec2(120, 115), Vec2(80, 115)},
         {Vec2(0.1f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0.5f, 0.2f), Vec2(0.1f, 0.2f)}},
        // Stored a quarter turn clockwise: 30 across and 40 down in the texture.
        {"rotated in the texture", Rect(10, 20, 40, 30), true, Vec2(), Size(40, 30), Vec2(100, 100),
         Vec2(0.5f, 0.5f), 0.0f, {Vec2(80, 85), Vec2(120, 85), Vec2(120, 115), Vec2(80, 115)},
         {Vec2(0.1f, 0.2f), Vec2(0.1f, 0.6f), Vec2(0.4f, 0.6f), Vec2(0.4f, 0.2f)}},
        // Original 60 x 50, picture 40 x 30 centred at (30, 25) + (5, -4).
        {"trimmed with an offset", Rect(0, 0, 40, 30), false, Vec2(5, -4), Size(60, 50), Vec2(0, 0), Vec2(0, 0),
         0.0f, {Vec2(15, 6), Vec2(55, 6), Vec2(55, 36), Vec2(15, 36)},
         {Vec2(0, 0.3f), Vec2(0.4f, 0.3f), Vec2(0.4f, 0), Vec2(0, 0)}},
        // A quarter turn clockwise about the origin: (x, y) goes to (y, -x).
        {"turned by the node", Rect(0, 0, 40, 30), false, Vec2(), Size(40, 30), Vec2(0, 0), Vec2(0, 0), 90.0f,
         {Vec2(0, 0), Vec2(0, -40), Vec2(30, -40), Vec2(30, 0)},
         {Vec2(0, 0.3f), Vec2(0.4f, 0.3f), Vec2(0.4f, 0), Vec2(0, 0)}},
    };
    for (const auto& c : cases) {
        engine::SpriteFrame* frame = engine::SpriteFrame::create(texture, c.rect, c.rotated, c.offset, c.original);
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(c.position);
        sprite->setAnchorPoint(c.anchor);
        sprite->setRotation(c.rotation);
        scene->addChild(sprite);
        headless::step();
        ASSERT_EQ(quads().size(), 1u) << c.what;
        // The size is that of the untrimmed original, 60 x 50 in the third case, though the quad
        // covers only 40 x 30.
        EXPECT_EQ(sprite->getContentSize(), c.original) << c.what;
        enginetest::expectCornersNear(quads()[0].corners, c.corners, c.what);
        enginetest::expectCornersNear(quads()[0].texCoords, c.texCoords, c.what);
        EXPECT_EQ(quads()[0].texture, texture) << c.what;
        // Leaves the scene empty for the next case, which expects exactly one quad.
        sprite->removeFromParent();
    }
}

TEST_F(SpriteTest, QuadsCarryTintOpacityBlendAndTheNamesTheRendererRecords)
{
    writePng("qv/gfx/btn.png", 20, 10);
    engine::SpriteFrameCache::getInstance()->addBlankSpriteFrame("glow.png", Size(8, 8));
    engine::Scene* scene = startScene();

    engine::Sprite* button = engine::Sprite::create("qv/gfx/btn.png");
    button->setColor({90, 90, 90});
    button->setOpacity(128);
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("glow.png");
    // Only this sprite gets its own blend; the button shows the default, which is premultiplied
    // alpha.
    glow->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(button);
    scene->addChild(glow);
    headless::step();

    ASSERT_EQ(quads().size(), 2u);
    EXPECT_EQ(button->getContentSize(), Size(20, 10));
    // The frame name is the path as given to create(), while the texture key is the full path on
    // disk.
    EXPECT_EQ(quads()[0].frameName, "qv/gfx/btn.png");
    EXPECT_EQ(quads()[0].textureKey, fullPath("qv/gfx/btn.png"));
    // Tint and opacity are recorded side by side: the 90s are not scaled by 128 / 255, even with
    // the premultiplied blend.
    EXPECT_EQ(quads()[0].color, Color4B(90, 90, 90, 128));
    EXPECT_EQ(quads()[0].blend, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(quads()[1].frameName, "glow.png");
    EXPECT_EQ(quads()[1].color, Color4B(255, 255, 255, 255));
    EXPECT_EQ(quads()[1].blend, BlendFunc::ADDITIVE);
    // The two quads differ in texture and blend, so they cannot share a batch.
    EXPECT_EQ(headless::renderer().batches().size(), 2u);
}

TEST_F(SpriteTest, ReplacingTheFrameChangesPictureSizeAndName)
{
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addBlankSpriteFrame("small.png", Size(10, 10));
    frames->addBlankSpriteFrame("wide.png", Size(30, 12));
    engine::Scene* scene = startScene();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("small.png");
    scene->addChild(sprite);

    sprite->setSpriteFrame("wide.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 12));
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("wide.png")));
    headless::step();
    EXPECT_EQ(quads().at(0).frameName, "wide.png");

    logLines.clear();
    sprite->setSpriteFrame("absent.png");
    // The cast selects the overload that takes a frame and not a name. Both failed calls log one
    // line and leave "wide.png" on show, so a wrong name never blanks a sprite.
    sprite->setSpriteFrame(static_cast<engine::SpriteFrame*>(nullptr));
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_EQ(sprite->getFrameName(), "wide.png");
}

TEST_F(SpriteTest, MissingPicturesGiveEmptyValidSpritesAndOneLogLine)
{
    writeFile("qv/gfx/broken.png", "not a png");
    const struct {
        const char* what;
        // A function and not a ready sprite, so that creation happens after logLines is cleared
        // and its one line is counted in its own case.
        std::function<engine::Sprite*()> make;
        const char* logPart;
    } cases[] = {
        {"missing file", [] { return engine::Sprite::create("qv/gfx/missing.png"); }, "qv/gfx/missing.png"},
        {"broken file", [] { return engine::Sprite::create("qv/gfx/broken.png"); }, "broken.png"},
        {"missing frame", [] { return engine::Sprite::createWithSpriteFrameName("nope.png"); }, "nope.png"},
        {"null frame", [] { return engine::Sprite::createWithSpriteFrame(nullptr); }, "no sprite frame"},
        {"null texture", [] { return engine::Sprite::createWithTexture(nullptr); }, "no texture"},
    };
    engine::Scene* scene = startScene();
    for (const auto& c : cases) {
        logLines.clear();
        engine::Sprite* sprite = c.make();
        // Creation never gives a null pointer here, so a caller may set up and add the sprite
        // unchecked. It has no size and draws nothing, but keeps the usual centred anchor.
        ASSERT_NE(sprite, nullptr) << c.what;
        EXPECT_TRUE(sprite->isEmpty()) << c.what;
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0)) << c.what;
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f)) << c.what;
        ASSERT_EQ(logLines.size(), 1u) << c.what;
        EXPECT_NE(logLines[0].find(c.logPart), std::string::npos) << c.what << ": " << logLines[0];
        scene->addChild(sprite);
        headless::step();
        EXPECT_TRUE(quads().empty()) << c.what;
        sprite->removeFromParent();
    }

    logLines.clear();
    // A batch behaves the same way: it is a valid node whose texture is null.
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("qv/gfx/missing.png");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SpriteTest, ABatchDrawsItsSpritesInOneBatchAtItsPlaceInTheDrawingOrder)
{
    auto* textures = engine::TextureCache::getInstance();
    engine::Texture* coins = textures->addBlankTexture("coins", 64, 64);
    engine::Texture* other = textures->addBlankTexture("other", 8, 8);
    // Makes a sprite whose frame can be told apart in the record. The frame is created without a
    // name, registered in the cache under one, and set again by that name, so the quad's frameName
    // says which sprite drew it.
    auto sprite = [](engine::Texture* texture, const std::string& name) {
        engine::Sprite* made = engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::create(texture, Rect(0, 0, 8, 8)));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(made->getSpriteFrame(), name);
        made->setSpriteFrame(name);
        return made;
    };
    engine::Scene* scene = startScene();
    scene->addChild(sprite(other, "before"), -1);
    // Asks for room for two sprites but gets four, so it has to grow. The children are added out
    // of order to show that they are sorted by their z value: back at -1, middle at 0, front at 1.
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(coins, 2);
    scene->addChild(batch, 0);
    engine::Sprite* front = sprite(coins, "front");
    engine::Sprite* back = sprite(coins, "back");
    engine::Sprite* hidden = sprite(coins, "hidden");
    engine::Sprite* middle = sprite(coins, "middle");
    middle->setBlendFunc(BlendFunc::ADDITIVE);
    middle->setColor({1, 2, 3});
    // Still a child, and so counted in the capacity check, but it gives no quad.
    hidden->setVisible(false);
    batch->addChild(front, 1);
    batch->addChild(back, -1);
    batch->addChild(hidden, 0);
    batch->addChild(middle, 0);
    EXPECT_GE(batch->getCapacity(), 4u);
    // Lies between the batch and "after". That last sprite uses the batch's texture as well, yet
    // must be drawn in a batch of its own, above the colour.
    scene->addChild(engine::LayerColor::create(Color4B(0, 0, 0, 100)), 1);
    scene->addChild(sprite(coins, "after"), 2);
    headless::step();

    std::vector<std::string> names;
    for (const auto& quad : quads()) {
        names.push_back(quad.frameName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"before", "back", "middle", "front", "after"}));
    const auto& batches = headless::renderer().batches();
    ASSERT_EQ(batches.size(), 3u);
    // Quad 0 is "before", so the batch holds quads 1 to 3: back, middle and front. The additive
    // blend set on "middle" is ignored here.
    EXPECT_EQ(batches[1].firstQuad, 1u);
    EXPECT_EQ(batches[1].quadCount, 3u);
    // Inside the batch the batch's blend applies; each sprite keeps its own colour.
    EXPECT_EQ(quads()[2].blend, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(quads()[2].color, Color4B(1, 2, 3, 255));
    const auto& steps = headless::renderer().steps();
    // The steps are the batch of "before", the sprite batch, the colour rectangle and the batch of
    // "after". The rectangle counts as a step but not as a batch, hence four against three.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[2].kind, engine::RecordedStep::Kind::ColorRect);

    // Taken out of the batch, a sprite draws with its own blend again.
    batch->removeChild(middle, false);
    // At z 3 it comes after all other nodes, so its quad is the last one recorded.
    scene->addChild(middle, 3);
    headless::step();
    EXPECT_EQ(quads().back().frameName, "middle");
    EXPECT_EQ(quads().back().blend, BlendFunc::ADDITIVE);
}

}  // namespace
