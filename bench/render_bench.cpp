// One rendered frame of a 500-sprite scene, drawn offscreen by the GL renderer and finished by the GL.
#include "render_gl/gl_renderer.h"
#include "render_gl/offscreen_surface.h"

#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "engine/testing/headless.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <string>
#include <vector>

namespace {

constexpr int kSprites = 500;
constexpr int kSymbols = 13;
constexpr int kCell = 64;

// Thirteen symbol frames side by side on one texture with a picture in it, as a machine's sheet has them.
void registerSymbolFrames()
{
    // Four bytes a pixel over 832 x 64 pixels, 212992 bytes in all; the size has to match the
    // width and height given to init() below.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCell * kSymbols * kCell * 4));
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const std::size_t pixel = i / 4;
        // The cast keeps the low eight bits, so red repeats every 256 pixels: pixel 37 gives 259,
        // stored as 3. Green steps up once every 64 pixels and wraps in the same way.
        pixels[i] = static_cast<std::uint8_t>(pixel * 7);
        pixels[i + 1] = static_cast<std::uint8_t>(pixel / 64);
        pixels[i + 2] = 160;
        pixels[i + 3] = 255;
    }
    engine::Texture* texture = engine::TextureCache::getInstance()->addBlankTexture("qv/gfx/symbols.png",
                                                                                    kCell * kSymbols, kCell);
    // Gives the blank texture its picture under the key it already has, so the frames created
    // below cut their cells out of real pixels.
    texture->init(texture->getKey(), kCell * kSymbols, kCell, std::move(pixels));
    for (int i = 0; i < kSymbols; ++i) {
        engine::SpriteFrame* frame =
            engine::SpriteFrame::create(texture, engine::Rect(static_cast<float>(kCell * i), 0, kCell, kCell));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "qv1-symbol" + std::to_string(i) + ".png");
    }
}

void BM_RenderedFrameOf500Sprites(benchmark::State& state)
{
    engine::headless::reset();
    std::unique_ptr<render_gl::OffscreenSurface> surface = render_gl::OffscreenSurface::create(960, 640);
    // The renderer is tried only once a surface exists, so the single null check below covers a
    // failure of either.
    std::unique_ptr<render_gl::GLRenderer> renderer = surface ? render_gl::GLRenderer::create() : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    auto* director = engine::Director::getInstance();
    director->setRenderer(std::move(renderer));
    engine::headless::setFrameSize(960, 640);
    engine::headless::setDesignResolution(960, 640);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    registerSymbolFrames();
    for (int i = 0; i < kSprites; ++i) {
        engine::Sprite* sprite =
            engine::Sprite::createWithSpriteFrameName("qv1-symbol" + std::to_string(i % kSymbols) + ".png");
        // 25 columns by 20 rows: x runs from 20 to 932 and y from 20 to 590, which keeps every
        // sprite's position inside the 960 x 640 frame.
        sprite->setPosition(20.0f + static_cast<float>(i % 25) * 38.0f, 20.0f + static_cast<float>(i / 25) * 30.0f);
        scene->addChild(sprite);
        sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f)));
    }
    // One step ahead of the timed loop, so that its work is not counted in the measurement.
    engine::headless::step();

    for (auto _ : state) {
        // A fixed step makes the animation the same in each run: 360 degrees in 2 s is 3 degrees a
        // frame.
        director->mainLoop(1.0f / 60.0f);
        // llvmpipe draws when the GL is flushed: the frame counts once it is on the surface.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    // The surface is let go after the engine's reset, so it still exists while the reset runs.
    engine::headless::reset();
    surface.reset();
}

// Wall-clock time, because llvmpipe rasterizes on worker threads whose work the CPU time of this
// thread would miss.
BENCHMARK(BM_RenderedFrameOf500Sprites)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
