// One frame of a busy scene: scheduler, actions, and the visit to the recording renderer.
#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/testing/headless.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kNodes = 500;
constexpr int kSymbols = 13;

// Thirteen 64 x 64 symbol frames side by side on one texture, as a machine's sheet has them.
void registerSymbolFrames()
{
    engine::Texture* texture =
        engine::TextureCache::getInstance()->addBlankTexture("qv/gfx/symbols.png", 64 * kSymbols, 64);
    for (int i = 0; i < kSymbols; ++i) {
        engine::SpriteFrame* frame = engine::SpriteFrame::create(texture, engine::Rect(64.0f * i, 0, 64, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "qv1-symbol" + std::to_string(i) + ".png");
    }
}

void BM_FrameOfAnimatedScene(benchmark::State& state)
{
    engine::headless::reset();
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    registerSymbolFrames();
    for (int i = 0; i < kNodes; ++i) {
        engine::Sprite* sprite =
            engine::Sprite::createWithSpriteFrameName("qv1-symbol" + std::to_string(i % kSymbols) + ".png");
        sprite->setPosition(static_cast<float>(i % 25) * 40.0f, static_cast<float>(i / 25) * 30.0f);
        scene->addChild(sprite, i % 3);
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.5f, {0, -40}), engine::MoveBy::create(0.5f, {0, 40}))));
        sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f)));
    }
    engine::headless::step();

    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    // Seconds per node and frame (shown with an SI prefix: "120n" is 120 ns).
    state.counters["time_per_node"] = benchmark::Counter(
        kNodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::headless::reset();
}

BENCHMARK(BM_FrameOfAnimatedScene)->Unit(benchmark::kMicrosecond);

}  // namespace
