// What the GL renderer puts on screen, checked pixel by pixel against values worked out by hand.
#include "gl_test_support.h"

#include "render_gl/framebuffer_readback.h"

#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/gl_facade.h"
#include "engine/gl_view.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/texture_cache.h"
#include "engine/testing/headless.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;
using render_test::colorNear;
using render_test::GLTest;
using render_test::Picture;

// These serve both as tints and as expected pixels. As a tint, white multiplies by one and so
// leaves a picture's own colours as they are.
constexpr Color3B kBlack{0, 0, 0};
constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kGreen{0, 255, 0};
constexpr Color3B kBlue{0, 0, 255};
constexpr Color3B kWhite{255, 255, 255};
constexpr Color3B kYellow{255, 255, 0};

// Runs a function in the render, at its place in the queue.
class CommandNode : public engine::Node {
public:
    // The function goes in after init, so the node must not be drawn before create has returned.
    // What the function captures by reference has to outlive the last frame drawn with the node in
    // the scene.
    static CommandNode* create(std::function<void()> function)
    {
        auto* node = engine::createWithInit<CommandNode>();
        node->function_ = std::move(function);
        return node;
    }
    // Only queues the command: the function runs later, when the renderer works through its queue.
    // The renderer is given a pointer, so the command is a member; a local one would be gone by
    // the time it is executed.
    void draw(engine::Renderer* renderer, const engine::Mat4&, std::uint32_t) override
    {
        command_.init(getGlobalZOrder(), function_);
        renderer->addCommand(&command_);
    }

private:
    std::function<void()> function_;
    engine::CustomCommand command_;
};

// The position is the sprite's centre in the parent's units, so a 16 x 16 picture at (20, 20)
// covers 12 to 28 both ways. The parent keeps the sprite; the returned pointer is for further
// settings and is valid while the sprite stays in the scene.
engine::Sprite* addSprite(engine::Node* parent, const std::string& file, const Vec2& position)
{
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

TEST_F(GLTest, ASpriteShowsItsPictureUprightAndAtItsPlace)
{
    // Frame and design area are the same size here, so one design unit is one pixel and edges can
    // be checked to the exact pixel.
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    writePicture("quadrants.png", render_test::quadrantPicture(32, 32));
    engine::Scene* scene = startScene();
    addSprite(scene, "quadrants.png", {32, 32});

    const render_gl::RgbImage frame = drawFrame();
    // Design y grows upwards: the picture's top rows are drawn at the larger y.
    EXPECT_TRUE(colorNear(pixelAt(frame, {22, 42}), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, {42, 42}), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(frame, {22, 22}), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(frame, {42, 22}), kWhite));
    // A yellow spot is expected right at the top left corner, inside the red quadrant, so a
    // picture that is mirrored or turned fails here as well as in its quadrants.
    EXPECT_TRUE(colorNear(pixelAt(frame, {17, 47}), kYellow));
    // The sprite covers 16 to 48 exactly, the rest is the black clear.
    EXPECT_TRUE(colorNear(pixelAt(frame, {16, 20}), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(frame, {15, 20}), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(frame, {47, 40}), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(frame, {48, 40}), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(frame, {30, 48}), kBlack));
}

TEST_F(GLTest, TintOpacityAndBlendMixAsPremultipliedColour)
{
    ASSERT_TRUE(startSurface(160, 40, 160, 40));
    Picture white(16, 16, {255, 255, 255, 255});
    writePicture("white.png", white);
    Picture halfClear(16, 16, {255, 255, 255, 128});
    writePicture("half.png", halfClear);
    engine::Scene* scene = startScene();

    // All cases are drawn over black, so the expected colour is just the source part of the blend.
    // Tint and opacity multiply: 200 x 128 / 255 is about 100, and likewise 100 gives 50 and 50
    // gives 25. The half-clear picture gets its 128 from its own alpha instead of the sprite's
    // opacity, and the additive case keeps only the green of that.
    const struct {
        const char* what;
        const char* file;
        Color3B tint;
        std::uint8_t opacity;
        engine::BlendFunc blend;
        Color3B expected;
    } cases[] = {
        {"plain", "white.png", kWhite, 255, engine::BlendFunc::ALPHA_PREMULTIPLIED, kWhite},
        {"tint multiplies", "white.png", {255, 128, 0}, 255, engine::BlendFunc::ALPHA_PREMULTIPLIED, {255, 128, 0}},
        {"opacity fades", "white.png", kWhite, 128, engine::BlendFunc::ALPHA_PREMULTIPLIED, {128, 128, 128}},
        {"tint and opacity", "white.png", {200, 100, 50}, 128, engine::BlendFunc::ALPHA_PREMULTIPLIED, {100, 50, 25}},
        {"half-clear picture", "half.png", kWhite, 255, engine::BlendFunc::ALPHA_PREMULTIPLIED, {128, 128, 128}},
        {"additive", "half.png", {0, 255, 0}, 255, engine::BlendFunc::ADDITIVE, {0, 128, 0}},
    };
    // Centres 24 apart leave 8 pixels between the 16 pixel pictures, so no case blends with its
    // neighbour. The sixth sits at 132 and ends at 140, inside the 160 wide surface.
    float x = 12;
    for (const auto& c : cases) {
        engine::Sprite* sprite = addSprite(scene, c.file, {x, 20});
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        sprite->setBlendFunc(c.blend);
        x += 24;
    }
    const render_gl::RgbImage frame = drawFrame();
    // Position is all that links a sprite to its case, so this loop has to start and advance
    // exactly as the one that placed them.
    x = 12;
    for (const auto& c : cases) {
        EXPECT_TRUE(colorNear(pixelAt(frame, {x, 20}), c.expected)) << c.what;
        x += 24;
    }
}

TEST_F(GLTest, AdditiveGlowsAddUpAndColourLayersBlendByTheirAlpha)
{
    ASSERT_TRUE(startSurface(100, 40, 100, 40));
    writePicture("white.png", Picture(16, 16, {255, 255, 255, 255}));
    engine::Scene* scene = startScene();
    // Left: two additive sprites, red and green, add up to yellow.
    for (const Color3B tint : {kRed, kGreen}) {
        engine::Sprite* glow = addSprite(scene, "white.png", {20, 20});
        glow->setColor(tint);
        // With the usual blend the opaque green sprite, added second at the same place, would hide
        // the red one.
        glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    }
    // Right: a white layer under a half-transparent red one.
    engine::LayerColor* under = engine::LayerColor::create(Color4B(255, 255, 255, 255), 40, 40);
    // A layer is placed by its bottom left corner, not its centre: this one covers x 60 to 100 and
    // the red one 60 to 80. So x 70 shows both and x 90 the white alone.
    under->setPosition(60, 0);
    scene->addChild(under);
    engine::LayerColor* over = engine::LayerColor::create(Color4B(255, 0, 0, 128), 20, 40);
    over->setPosition(60, 0);
    scene->addChild(over);

    const render_gl::RgbImage frame = drawFrame();
    EXPECT_TRUE(colorNear(pixelAt(frame, {20, 20}), kYellow));
    // Red stays full, 128 from the layer above plus 127 from the white below. Green and blue keep
    // only what shows through, 255 x (1 - 128 / 255) = 127.
    EXPECT_TRUE(colorNear(pixelAt(frame, {70, 20}), {255, 127, 127}));
    EXPECT_TRUE(colorNear(pixelAt(frame, {90, 20}), kWhite));
}

TEST_F(GLTest, TheDesignAreaFillsTheCentredViewportAndTheBarsStayBlack)
{
    // A 100 x 100 design area in a 200 x 100 frame: scale 1, viewport from x 50 to 150.
    ASSERT_TRUE(startSurface(200, 100, 100, 100));
    engine::Scene* scene = startScene();
    // Created without a size, the layer fills the design area, so its edges mark those of the
    // viewport.
    scene->addChild(engine::LayerColor::create(Color4B(255, 255, 255, 255)));
    const render_gl::RgbImage frame = drawFrame();
    // Reads the image by its own pixel columns, because the bars lie outside the design area:
    // design x 0 is pixel 50 here.
    const auto pixel = [&frame](int x, int y) {
        const std::uint8_t* p = frame.at(x, y);
        return Color3B(p[0], p[1], p[2]);
    };
    // The four checks sit on both sides of each viewport edge, so a shift of a single pixel shows.
    EXPECT_TRUE(colorNear(pixel(49, 50), kBlack));
    EXPECT_TRUE(colorNear(pixel(50, 50), kWhite));
    EXPECT_TRUE(colorNear(pixel(149, 50), kWhite));
    EXPECT_TRUE(colorNear(pixel(150, 50), kBlack));
}

TEST_F(GLTest, TheScissorInDesignUnitsClipsToItsPixelRectAndEndsWithTheFrame)
{
    // Design 100 x 100 in 200 x 200 pixels: the design rect (25, 25, 50, 50) is the pixel rect (50, 50, 100, 100).
    ASSERT_TRUE(startSurface(200, 200, 100, 100));
    engine::Scene* scene = startScene();
    // The lambda captures this by reference, so clearing it later changes what the same node does
    // in the next frame.
    bool clipOn = true;
    CommandNode* clip = CommandNode::create([&clipOn] {
        if (clipOn) {
            engine::gl::enableScissorTest();
            engine::Director::getInstance()->getOpenGLView()->setScissorInPoints(25, 25, 50, 50);
        }
    });
    // The clip node goes in before the layer, so its command is executed first and the scissor is
    // already set when the layer is drawn.
    scene->addChild(clip);
    engine::LayerColor* layer = engine::LayerColor::create(Color4B(255, 255, 255, 255));
    scene->addChild(layer);

    render_gl::RgbImage frame = drawFrame();
    // Counts rows from the bottom, as the scissor rect does, while the image stores its top row
    // first: row 50 from the bottom is image row 200 - 1 - 50 = 149. The frame is captured by
    // reference, so the lambda also reads the second frame assigned to it below.
    const auto pixel = [&frame](int x, int rowFromBottom) {
        const std::uint8_t* p = frame.at(x, frame.height - 1 - rowFromBottom);
        return Color3B(p[0], p[1], p[2]);
    };
    // The clip is 100 pixels wide from 50, so 50 and 149 are its first and last lit pixels and 49
    // and 150 the first dark ones.
    EXPECT_TRUE(colorNear(pixel(50, 50), kWhite));
    EXPECT_TRUE(colorNear(pixel(149, 149), kWhite));
    EXPECT_TRUE(colorNear(pixel(49, 100), kBlack));
    EXPECT_TRUE(colorNear(pixel(150, 100), kBlack));
    EXPECT_TRUE(colorNear(pixel(100, 49), kBlack));
    EXPECT_TRUE(colorNear(pixel(100, 150), kBlack));

    // The command never switched the test off; the next frame starts unclipped all the same.
    clipOn = false;
    frame = drawFrame();
    // Both points lie outside the earlier clip and would be black if the scissor were still on.
    EXPECT_TRUE(colorNear(pixel(10, 10), kWhite));
    EXPECT_TRUE(colorNear(pixel(190, 190), kWhite));
}

TEST_F(GLTest, ACustomCommandFindsTheQuadsQueuedBeforeItAlreadyDrawn)
{
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    writePicture("white.png", Picture(16, 16, {255, 255, 255, 255}));
    engine::Scene* scene = startScene();
    addSprite(scene, "white.png", {20, 32});
    Color3B seen;
    scene->addChild(CommandNode::create([&seen] {
        // Reads the framebuffer in the middle of the frame. Quads still waiting in a batch would
        // be missing from it, so the renderer has to draw them before it calls the function.
        const render_gl::RgbImage now = render_gl::readFramebuffer(64, 64);
        // The first sprite covers x 12 to 28 and the rows 24 to 40 of 64. Row 31 is at its middle
        // whichever end the rows are counted from.
        const std::uint8_t* pixel = now.at(20, 31);
        seen = Color3B(pixel[0], pixel[1], pixel[2]);
    }));
    addSprite(scene, "white.png", {44, 32});

    // The returned picture is not needed; drawing the frame is what runs the command and fills in
    // the colour seen.
    drawFrame();
    EXPECT_TRUE(colorNear(seen, kWhite));
    // The sprites before and after the command cannot share a draw call.
    EXPECT_EQ(renderer->drawCallCount(), 2u);
}

TEST_F(GLTest, QuadsOfOneTextureAndBlendGoOutInOneDrawCall)
{
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    writePicture("a.png", Picture(8, 8, {255, 0, 0, 255}));
    writePicture("b.png", Picture(8, 8, {0, 0, 255, 255}));
    // Only neighbours in the drawing order may share a call. In a, b, a the two a sprites stay
    // apart, since joining them would draw the last one before b, so three calls are expected
    // although there are two textures.
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::size_t drawCalls;
    } cases[] = {
        {"one texture", {"a.png", "a.png", "a.png", "a.png"}, 1},
        {"alternating textures", {"a.png", "b.png", "a.png"}, 3},
        {"two runs", {"a.png", "a.png", "b.png", "b.png"}, 2},
    };
    for (const auto& c : cases) {
        // Each case has its own scene, so the count covers just the sprites of that case.
        engine::Scene* scene = startScene();
        float x = 8;
        for (const std::string& file : c.files) {
            addSprite(scene, file, {x, 32});
            x += 12;
        }
        const render_gl::RgbImage frame = drawFrame();
        EXPECT_EQ(renderer->drawCallCount(), c.drawCalls) << c.what;
        x = 8;
        for (const std::string& file : c.files) {
            EXPECT_TRUE(colorNear(pixelAt(frame, {x, 32}), file == "a.png" ? kRed : kBlue)) << c.what;
            x += 12;
        }
    }
}

TEST_F(GLTest, SmallPicturesScaledUpShowOnlyTheirOwnEdges)
{
    // Small pictures share a GL page: at their edges, linear filtering must read their own edge texels, not
    // a neighbour's.
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    writePicture("red.png", Picture(8, 8, {255, 0, 0, 255}));
    writePicture("blue.png", Picture(8, 8, {0, 0, 255, 255}));
    engine::Scene* scene = startScene();
    // Eight texels at scale 4 make 32 pixels, so the two sprites meet at x 32 and together span
    // the width of the surface.
    addSprite(scene, "red.png", {16, 32})->setScale(4.0f);
    addSprite(scene, "blue.png", {48, 32})->setScale(4.0f);

    const render_gl::RgbImage frame = drawFrame();
    const struct {
        float centreX;
        Color3B color;
    } sprites[] = {{16, kRed}, {48, kBlue}};
    for (const auto& sprite : sprites) {
        // A point 15.5 from the centre is the middle of the outermost pixel, 0.125 texel inside
        // the picture. Linear filtering there takes 0.375 of its value from beyond the edge, so a
        // neighbour's texel would visibly tint it.
        for (const Vec2& edge : {Vec2(sprite.centreX - 15.5f, 32), Vec2(sprite.centreX + 15.5f, 32),
                                 Vec2(sprite.centreX, 16.5f), Vec2(sprite.centreX, 47.5f)}) {
            EXPECT_TRUE(colorNear(pixelAt(frame, edge), sprite.color)) << edge.x << ", " << edge.y;
        }
    }
}

TEST_F(GLTest, APictureAndTheSolidsDrawAfterTheLastPictureOfTheirPageIsGone)
{
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    writePicture("a.png", Picture(8, 8, {255, 0, 0, 255}));
    engine::Scene* scene = startScene();
    engine::Sprite* sprite = addSprite(scene, "a.png", {16, 32});
    engine::LayerColor* layer = engine::LayerColor::create(Color4B(0, 255, 0, 255), 8, 8);
    layer->setPosition(44, 28);
    // The layer stays in the scene throughout, to show that a plain colour still draws once the
    // picture is gone.
    scene->addChild(layer);
    render_gl::RgbImage frame = drawFrame();
    EXPECT_TRUE(colorNear(pixelAt(frame, {16, 32}), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, {48, 32}), kGreen));

    // The picture goes with its texture; a new one under the same name is uploaded afresh.
    sprite->removeFromParent();
    // The sprite is removed first because it holds its texture too; emptying the cache alone would
    // not free it.
    engine::TextureCache::getInstance()->removeAllTextures();
    // This frame has no picture at all, only the layer, so the renderer goes through the empty
    // state before the next upload.
    drawFrame();
    // The new picture differs in colour, so that a texture left over under this name would show as
    // red.
    writePicture("a.png", Picture(8, 8, {0, 0, 255, 255}));
    addSprite(scene, "a.png", {16, 32});
    frame = drawFrame();
    EXPECT_TRUE(colorNear(pixelAt(frame, {16, 32}), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(frame, {48, 32}), kGreen));
}

TEST_F(GLTest, ASpriteBatchDrawsItsChildrenInOneCallAtItsPlaceInTheOrder)
{
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    writePicture("a.png", Picture(8, 8, {255, 0, 0, 255}));
    engine::Scene* scene = startScene();
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("a.png");
    for (int i = 0; i < 4; ++i) {
        // The centres are 8, 20, 32 and 44, so the last sprite covers x 40 to 48, exactly the
        // place of the layer added below.
        addSprite(batch, "a.png", {8.0f + 12.0f * i, 32});
    }
    scene->addChild(batch);
    // Drawn after the batch, over its last sprite.
    engine::LayerColor* cover = engine::LayerColor::create(Color4B(0, 255, 0, 255), 8, 8);
    cover->setPosition(40, 28);
    scene->addChild(cover);

    const render_gl::RgbImage frame = drawFrame();
    // One call for the four sprites of the batch and one for the layer.
    EXPECT_EQ(renderer->drawCallCount(), 2u);
    EXPECT_TRUE(colorNear(pixelAt(frame, {8, 32}), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, {32, 32}), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, {44, 32}), kGreen));
}

TEST_F(GLTest, SegmentsAreBandsWithRoundEndsInPremultipliedColour)
{
    ASSERT_TRUE(startSurface(100, 100, 100, 100));
    engine::Scene* scene = startScene();
    engine::DrawNode* lines = engine::DrawNode::create();
    // The third argument is the radius, so this band reaches from y 45 to 55: 53.5 is inside and
    // 56 outside.
    lines->drawSegment({20, 50}, {80, 50}, 5, engine::Color4F(1, 0, 0, 1));
    lines->drawSegment({50, 20}, {50, 20}, 4, engine::Color4F(0, 1, 0, 0.5f));
    scene->addChild(lines);
    // The node's own opacity fades its segments as their alpha does.
    engine::DrawNode* faded = engine::DrawNode::create();
    faded->drawSegment({20, 80}, {80, 80}, 5, engine::Color4F(0, 0, 1, 1));
    faded->setOpacity(128);
    scene->addChild(faded);

    const render_gl::RgbImage frame = drawFrame();
    EXPECT_TRUE(colorNear(pixelAt(frame, {50, 50}), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, {50, 53.5f}), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, {50, 56}), kBlack));
    // Past the end, a round cap: on the line it reaches one radius further, off it the corner stays clear.
    EXPECT_TRUE(colorNear(pixelAt(frame, {83.5f, 50}), kRed));
    // This point is 4 past the end and 4 above the line, about 5.7 from the end point and so
    // outside the cap of radius 5. A square end would cover it.
    EXPECT_TRUE(colorNear(pixelAt(frame, {84, 54}), kBlack));
    // A point is a disc; half alpha over black gives half the colour.
    EXPECT_TRUE(colorNear(pixelAt(frame, {50, 20}), {0, 128, 0}));
    // The same test for the disc: 3 across and 3 up is about 4.2 away, just over its radius of 4.
    EXPECT_TRUE(colorNear(pixelAt(frame, {53, 23}), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(frame, {50, 80}), {0, 0, 128}));
}

TEST_F(GLTest, ParticlesShowWhereTheyLiveAndAStraightAlphaBlendIsNotAppliedTwice)
{
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    // White above, clear below: a particle shows its picture upright.
    Picture dot(8, 8, {0, 0, 0, 0});
    // Row 0 is the top of the picture, so this fills the upper half.
    dot.fill(0, 0, 8, 4, {255, 255, 255, 255});
    writePicture("psx/dot.png", dot);
    // One still particle of half-transparent blue, blended the way particle files for straight-alpha
    // pictures ask: source alpha, one.
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    // One particle at most, living 10 s from an emitter that does not end, with equal start and
    // finish values: it looks the same in whichever frame it is read.
    const std::pair<const char*, const char*> keys[] = {
        {"maxParticles", "<integer>1</integer>"},        {"duration", "<real>-1</real>"},
        {"emissionRate", "<real>60</real>"},             {"particleLifespan", "<real>10</real>"},
        {"startParticleSize", "<real>12</real>"},        {"finishParticleSize", "<real>12</real>"},
        {"startColorBlue", "<real>1</real>"},            {"startColorAlpha", "<real>0.5</real>"},
        {"finishColorBlue", "<real>1</real>"},           {"finishColorAlpha", "<real>0.5</real>"},
        {"blendFuncSource", "<integer>770</integer>"},   {"blendFuncDestination", "<integer>1</integer>"},
        {"textureFileName", "<string>dot.png</string>"},
    };
    for (const auto& [key, value] : keys) {
        plist += std::string("<key>") + key + "</key>" + value;
    }
    // The file lies in the same folder as its picture and names it without the folder, so the
    // picture has to be looked up relative to the particle file.
    writeFile("psx/still.plist", plist + "</dict></plist>\n");
    engine::Scene* scene = startScene();
    engine::ParticleSystem* system = engine::ParticleSystem::create("psx/still.plist");
    ASSERT_NE(system->getTexture(), nullptr);
    system->setPosition(40, 24);
    scene->addChild(system);

    // The emitter needs time to release its particle, at 60 a second one every 1/60 s, before the
    // count is checked.
    engine::headless::step(3);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const render_gl::RgbImage frame = drawFrame();
    // Alpha 0.5 applied once gives 128; applied a second time by the blend it would give 64. The
    // particle is 12 high around y 24, so 27 is in its white half, 21 in its clear half and 34
    // above it.
    EXPECT_TRUE(colorNear(pixelAt(frame, {40, 27}), {0, 0, 128}));
    EXPECT_TRUE(colorNear(pixelAt(frame, {40, 21}), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(frame, {40, 34}), kBlack));
}

TEST_F(GLTest, SystemFontLabelsShowTheirCharactersInTheirCellsAndColour)
{
    ASSERT_TRUE(startSurface(120, 40, 120, 40));
    engine::Scene* scene = startScene();
    // Size 20: cells of 12 x 24; "#" fills much of its cell, the blank between draws nothing.
    engine::Label* label = engine::Label::createWithSystemFont("# #", "Arial", 20);
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 8);
    label->setColor(Color3B(255, 0, 0));
    scene->addChild(label);
    ASSERT_EQ(label->getContentSize(), engine::Size(36, 24));

    const render_gl::RgbImage frame = drawFrame();
    // Counts the bright pixels in the columns from left up to but not including right, over the
    // full height. On the way it also expects zero green in each pixel, which checks the label's
    // colour.
    const auto litIn = [&](float left, float right) {
        int lit = 0;
        for (float x = left; x < right; x += 1) {
            for (float y = 0; y < 40; y += 1) {
                const Color3B pixel = pixelAt(frame, {x, y});
                EXPECT_EQ(pixel.g, 0) << x << ", " << y;
                lit += pixel.r > 128 ? 1 : 0;
            }
        }
        return lit;
    };
    // The cells start at x 10, 22 and 34 and the last ends at 46. The threshold of 40 is low
    // against the 288 pixels of a cell, so the test does not depend on the exact shape of the
    // character.
    EXPECT_GT(litIn(10, 22), 40);
    EXPECT_EQ(litIn(22, 34), 0);
    EXPECT_GT(litIn(34, 46), 40);
    EXPECT_EQ(litIn(46, 120), 0);
    EXPECT_EQ(litIn(0, 10), 0);
}

TEST_F(GLTest, ANodeTurnedEdgeOnDrawsNothingAndAHalfTurnedOneShowsInPerspective)
{
    ASSERT_TRUE(startSurface(100, 100, 100, 100));
    writePicture("white.png", Picture(40, 40, {255, 255, 255, 255}));
    // A font whose one character is a white block of 40 x 40.
    writePicture("block.png", Picture(40, 40, {255, 255, 255, 255}));
    // Width, height, advance and line height are all 40 with no offsets, so the label is exactly
    // as large as its one block.
    writeFile("block.fnt", "info face=\"block\" size=40\n"
                           "common lineHeight=40 base=40 scaleW=40 scaleH=40 pages=1\n"
                           "page id=0 file=\"block.png\"\n"
                           "chars count=1\n"
                           "char id=65 x=0 y=0 width=40 height=40 xoffset=0 yoffset=0 xadvance=40 page=0 chnl=0\n");
    // Each shows a white square of 40 x 40 centred on (50, 50) when not turned.
    const struct {
        const char* what;
        std::function<engine::Node*()> make;
    } cases[] = {
        {"sprite", [] { return engine::Sprite::create("white.png"); }},
        {"colour layer",
         [] {
             engine::LayerColor* layer = engine::LayerColor::create(Color4B(255, 255, 255, 255), 40, 40);
             // Otherwise the layer would be placed by its corner at (50, 50) instead of turning
             // about its centre like the others.
             layer->setIgnoreAnchorPointForPosition(false);
             return layer;
         }},
        {"bitmap-font label", [] { return engine::Label::createWithBMFont("A", "block.fnt"); }},
    };
    for (const auto& c : cases) {
        engine::Scene* scene = startScene();
        engine::Node* card = c.make();
        card->setAnchorPoint({0.5f, 0.5f});
        card->setPosition(50, 50);
        scene->addChild(card);

        card->setOrbitState({1.0f, 90.0f, 0.0f});
        render_gl::RgbImage frame = drawFrame();
        for (int x = 0; x < frame.width; ++x) {
            ASSERT_TRUE(colorNear(pixelAt(frame, {static_cast<float>(x), 50}), kBlack)) << c.what << ", x " << x;
        }

        // A 60° turn about the vertical axis: about half as wide, one edge nearer and so taller than the other.
        card->setOrbitState({1.0f, 60.0f, 0.0f});
        frame = drawFrame();
        // Starting beyond both sides lets the first lit column set both ends. If nothing is lit
        // the width comes out as -100 and the check fails.
        int left = 100;
        int right = -1;
        for (int x = 0; x < frame.width; ++x) {
            if (pixelAt(frame, {static_cast<float>(x), 50}).r > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // 40 x cos 60° is 20; the tolerance leaves room for the perspective and for partly covered
        // edge pixels.
        EXPECT_NEAR(right - left + 1, 20, 2) << c.what;
        const auto height = [&](int x) {
            int rows = 0;
            for (int y = 0; y < frame.height; ++y) {
                rows += pixelAt(frame, {static_cast<float>(x), static_cast<float>(y)}).r > 128 ? 1 : 0;
            }
            return rows;
        };
        // Measured one column inside each end, as the outermost columns may be only partly
        // covered. Without perspective the two heights would be equal.
        EXPECT_NE(height(left + 1), height(right - 1)) << c.what;
        // The turning axis keeps its distance from the viewer, so the column through it keeps the
        // full height.
        EXPECT_NEAR(height(50), 40, 2) << c.what;
    }
}

TEST_F(GLTest, TexturesAreUploadedOnceAndAgainForAnotherRenderer)
{
    ASSERT_TRUE(startSurface(32, 32, 32, 32));
    writePicture("red.png", Picture(8, 8, {255, 0, 0, 255}));
    engine::Scene* scene = startScene();
    engine::Sprite* sprite = addSprite(scene, "red.png", {16, 16});
    drawFrame();
    // The attachment is the renderer's record of its upload. The test compares its address: the
    // same after a second frame, a different one under another renderer.
    const engine::TextureAttachment* slot = sprite->getTexture()->getAttachment();
    ASSERT_NE(slot, nullptr);
    drawFrame();
    EXPECT_EQ(sprite->getTexture()->getAttachment(), slot);

    // The runner swaps renderers at its end; a new one in the same context must not trust the old slot.
    std::unique_ptr<render_gl::GLRenderer> next = render_gl::GLRenderer::create();
    ASSERT_NE(next, nullptr);
    // The plain pointer has to be taken before the move below empties the unique_ptr. The
    // fixture's pointer must follow the swap, since the director then owns the new renderer in
    // place of the old.
    renderer = next.get();
    engine::Director::getInstance()->setRenderer(std::move(next));
    const render_gl::RgbImage frame = drawFrame();
    EXPECT_NE(sprite->getTexture()->getAttachment(), slot);
    EXPECT_TRUE(colorNear(pixelAt(frame, {16, 16}), kRed));
}

TEST_F(GLTest, AMissingOrBrokenResourceDrawsNothingAndIsLogged)
{
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    // Files that exist but cannot be used: text in place of an image, a font with no characters or
    // page, and a particle file that breaks off.
    writeFile("broken.png", "not a picture");
    writeFile("broken.fnt", "info face=\"x\"\n");
    writeFile("broken.plist", "<plist><dict>");
    const struct {
        const char* what;
        std::function<engine::Node*()> make;
    } cases[] = {
        {"missing image", [] { return engine::Sprite::create("missing.png"); }},
        {"broken image", [] { return engine::Sprite::create("broken.png"); }},
        {"missing frame", [] { return engine::Sprite::createWithSpriteFrameName("missing-frame.png"); }},
        {"missing batch image", [] { return engine::SpriteBatchNode::create("missing.png"); }},
        {"missing font", [] { return engine::Label::createWithBMFont("123", "missing.fnt"); }},
        {"broken font", [] { return engine::Label::createWithBMFont("123", "broken.fnt"); }},
        {"missing particle file", [] { return engine::ParticleSystem::create("missing.plist"); }},
        {"broken particle file", [] { return engine::ParticleSystem::create("broken.plist"); }},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a message from an earlier one cannot satisfy the check at
        // the end.
        logLines.clear();
        engine::Scene* scene = startScene();
        engine::Node* node = c.make();
        // A failed load still has to give a node, because callers position it and add it without
        // asking.
        ASSERT_NE(node, nullptr) << c.what;
        node->setPosition(32, 32);
        scene->addChild(node);
        engine::headless::step(3);
        const render_gl::RgbImage frame = drawFrame();
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const std::uint8_t* p = frame.at(x, y);
                // Compared exactly instead of with colorNear, whose tolerance could let a faint
                // trace pass.
                ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << c.what << " at " << x << "," << y;
            }
        }
        // Checked after drawing, so it does not matter whether the message comes when the node is
        // created or in a later frame.
        EXPECT_FALSE(logLines.empty()) << c.what;
    }
}

}  // namespace
