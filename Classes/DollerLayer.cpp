#include "DollerLayer.h"

#include "Util.h"
#include "utils/comp/CCShake.h"

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"

#include <cstdlib>

namespace {

const char* const kCoinTexture = "qv/gfx/coin_texture.png";
constexpr std::size_t kBatchCapacity = 29;

constexpr int kCoinCount = 120;
// Coins start anywhere across the layout's width, above its top edge, and land below its bottom edge.
constexpr long kRainWidth = 960;
constexpr float kStartY = 700.0f;
constexpr float kLandingY = -100.0f;
// Each coin starts this much after the one before it.
constexpr float kCoinInterval = 0.02f;
constexpr float kFallTime = 0.8f;
constexpr float kTurnTime = 0.5f;
// Upper bounds (exclusive) of the start tilt and of the turn while falling, in whole degrees.
constexpr long kTiltRange = 30;
constexpr long kTurnRange = 60;
constexpr float kSmallestScale = 0.5f;
constexpr float kScaleRange = 1.5f;

constexpr float kShakeTime = 3.0f;
constexpr float kShakeStrength = 5.0f;

float drawBelow(long count)
{
    return static_cast<float>(lrand48() % count);
}

}  // namespace

DollerLayer* DollerLayer::create(bool withShake, float startDelay)
{
    return engine::createWith<DollerLayer>([&](DollerLayer& layer) {
        layer.shake = withShake;
        layer.delay = startDelay;
        return layer.init();
    });
}

bool DollerLayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    coinBatch = engine::SpriteBatchNode::create(kCoinTexture, kBatchCapacity);
    coinBatch->setPosition(0.0f, 0.0f);
    addChild(coinBatch);
    drop();
    Util::playEffect("qv/sfx/coins_get2", false);
    return true;
}

void DollerLayer::drop()
{
    for (int i = 0; i < kCoinCount; ++i) {
        // Every other coin leans and turns the other way.
        const float direction = i % 2 == 1 ? -1.0f : 1.0f;
        const float x = drawBelow(kRainWidth);
        engine::Sprite* coin = engine::Sprite::createWithTexture(coinBatch->getTexture());
        coin->setPosition(x, kStartY);
        coin->setVisible(false);
        coinBatch->addChild(coin);
        coin->setRotation(direction * drawBelow(kTiltRange));
        coin->setScale(kSmallestScale + kScaleRange * fgRangeRand(0.0f, 1.0f));
        const float turn = direction * drawBelow(kTurnRange);
        coin->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay + kCoinInterval * static_cast<float>(i)), engine::Show::create(),
            engine::Spawn::create(engine::EaseSineOut::create(engine::MoveTo::create(kFallTime, {x, kLandingY})),
                                  engine::RotateBy::create(kTurnTime, turn)),
            engine::RemoveSelf::create()));
    }
    if (!shake) {
        return;
    }
    // The scene's first child is the layer that holds everything the scene shows.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildrenCount() == 0) {
        return;
    }
    engine::log("pcs count:%d", static_cast<int>(scene->getChildrenCount()));
    scene->getChildren().front()->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), CCShake::create(kShakeTime, kShakeStrength)));
}
