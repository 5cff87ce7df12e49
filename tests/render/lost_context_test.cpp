// A host may lose the GL context and hand over a new one: the renderer of the old context lets go of its
// objects without touching the new one, where a fresh renderer draws everything again.
#include "gl_test_support.h"

#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

namespace {

using engine::Color3B;
using render_test::colorNear;
using render_test::GLTest;

class LostContextTest : public GLTest {
protected:
    // Textures, the white texture of solid draws and the system font's pages, all used in one frame.
    void buildScene()
    {
        writePicture("quadrants.png", render_test::quadrantPicture(32, 32));
        engine::Scene* scene = startScene();
        engine::Sprite* sprite = engine::Sprite::create("quadrants.png");
        sprite->setPosition(32, 32);
        scene->addChild(sprite);
        engine::LayerColor* bar = engine::LayerColor::create({0, 0, 255, 255}, 64, 8);
        scene->addChild(bar);
        engine::Label* label = engine::Label::createWithSystemFont("#", "Arial", 8);
        label->setAnchorPoint({0, 0});
        label->setPosition(52, 52);
        scene->addChild(label);
    }

    void expectSceneDrawn(const render_gl::RgbImage& frame)
    {
        EXPECT_TRUE(colorNear(pixelAt(frame, {22, 42}), {255, 0, 0}));
        EXPECT_TRUE(colorNear(pixelAt(frame, {42, 22}), {255, 255, 255}));
        EXPECT_TRUE(colorNear(pixelAt(frame, {32, 4}), {0, 0, 255}));
        EXPECT_TRUE(colorNear(pixelAt(frame, {8, 56}), {0, 0, 0}));
    }
};

TEST_F(LostContextTest, TheOldRendererGoesWithoutTouchingTheNewContextAndTheNewOneDrawsEverythingAgain)
{
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    buildScene();
    expectSceneDrawn(drawFrame());

    // The context dies under the renderer; the new one numbers its objects from the start again.
    ASSERT_TRUE(screen->replaceContext());
    renderer = &screen->renderer();

    // Twice: the first frame uploads the textures anew, the second draws with what is kept.
    expectSceneDrawn(drawFrame());
    expectSceneDrawn(drawFrame());
}

TEST_F(LostContextTest, AnAbandonedRendererDrawsNothing)
{
    ASSERT_TRUE(startSurface(64, 64, 64, 64));
    buildScene();
    drawFrame();
    renderer->abandonContext();
    const render_gl::RgbImage frame = drawFrame();
    EXPECT_EQ(renderer->drawCallCount(), 0u);
    // What the framebuffer held stays: no clear, no draw.
    EXPECT_TRUE(colorNear(pixelAt(frame, {22, 42}), {255, 0, 0}));
}

}  // namespace
