// One frame of a busy scene: scheduler, actions, and the visit to the recording renderer.
#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kNodes = 500;

// Stands in for a sprite until sprites exist: queues one textured quad of its content size.
class QuadSprite : public engine::Node {
public:
    static QuadSprite* create(std::string frame)
    {
        auto* sprite = engine::createWithInit<QuadSprite>();
        sprite->frame_ = std::move(frame);
        sprite->setContentSize({64, 64});
        sprite->setAnchorPoint({0.5f, 0.5f});
        return sprite;
    }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t) override
    {
        engine::QuadCommand quad;
        quad.globalZ = getGlobalZOrder();
        quad.textureKey = "qv/gfx/symbols.png";
        quad.frameName = frame_;
        const engine::Size& size = getContentSize();
        quad.corners = {transform.transformPoint({0, 0}), transform.transformPoint({size.width, 0}),
                        transform.transformPoint({size.width, size.height}), transform.transformPoint({0, size.height})};
        quad.color = engine::Color4B(getDisplayedColor(), getDisplayedOpacity());
        renderer->addCommand(quad);
    }

private:
    std::string frame_;
};

void BM_FrameOfAnimatedScene(benchmark::State& state)
{
    engine::headless::reset();
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < kNodes; ++i) {
        QuadSprite* sprite = QuadSprite::create("qv1-symbol" + std::to_string(i % 13) + ".png");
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
