/*
 * Connects the machine 1 scene to its egg column and plays the effect of a breaking egg. Spin
 * starts and bonus cells are passed down to miGame, which reports back through the delegate
 * methods. migameAddCoins builds the whole effect under one overlay and drives it with a single
 * sequence on the big egg; midway that sequence calls _flyCoins, which fills the batch kept in
 * flyCoinsBatch.
 */
#include "Game1.h"

#include "DialogModal.h"
#include "SceneShape.h"
#include "slots/common/RandomDraw.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

// Matches the extern template declarations in the header, which keep other files from
// instantiating these classes; without the two lines their members would be missing at link time.
template class MachineScene<Game1, Game1Row>;
template class FireSweepScene<Game1, Game1Row>;

namespace {

using vornhalt::slots::drawBelow;
using vornhalt::slots::drawFraction;

constexpr std::size_t kCoinBatchCapacity = 29;
constexpr std::uint8_t kDimmed = 150;
constexpr float kFadeTime = 0.3f;
constexpr engine::Vec2 kEggLandsAt{470.0f, 320.0f};
constexpr float kSplitTime = 0.1f;
constexpr float kSplitAngle = 20.0f;
constexpr float kCoinsShownTime = 2.0f;

constexpr engine::Vec2 kFountainCentre{480.0f, 300.0f};
constexpr int kFountainRadius = 50;
constexpr float kCoinInterval = 0.03f;

// Three jumps of shrinking height onto a point: 0.3 s, 0.15 s and 0.075 s.
engine::Sequence* dropOnto(const engine::Vec2& point)
{
    return engine::Sequence::create(engine::JumpTo::create(0.3f, point, 40.0f, 1),
                                    engine::JumpTo::create(0.15f, point, 20.0f, 1),
                                    engine::JumpTo::create(0.075f, point, 10.0f, 1));
}

// One coin of the fountain, in the batch: it springs from a disc around the centre, arcs up to one side and
// falls off the bottom of the frame while it fades, after its delay.
void addFountainCoin(engine::SpriteBatchNode* batch, float delay)
{
    engine::Sprite* coin = Util::create("fly_coin" + std::to_string(drawBelow(3)) + ".png", true);
    batch->addChild(coin);
    coin->setBlendFunc(engine::BlendFunc::ADDITIVE);

    // A whole degree from 0 to 359, turned into radians; with a distance of 0 to 49 the start
    // stays within the radius around the centre.
    const float angle = static_cast<float>(drawBelow(360)) * std::numbers::pi_v<float> / 180.0f;
    const float distance = static_cast<float>(drawBelow(kFountainRadius));
    const engine::Vec2 start = kFountainCentre + engine::Vec2(distance * std::cos(angle), distance * std::sin(angle));
    coin->setPosition(start);

    const int side = lrand48() % 2 == 1 ? 1 : -1;
    const int reach = side * drawBelow(300);
    // Drift keeps the side of reach and goes 0 to 9 further out: side -1 with draws of 120 and 4
    // gives reach -120 and drift -124.
    const int drift = side * (std::abs(reach) + drawBelow(10));
    const int rise = 800 + drawBelow(50);
    // A drop of at least 1000 exceeds the highest start, about y 349, so the path's last point is
    // below the screen.
    const int fall = -(1000 + drawBelow(50));
    const engine::BezierConfig path{start, start + engine::Vec2(static_cast<float>(reach), static_cast<float>(rise)),
                                    start + engine::Vec2(static_cast<float>(drift), static_cast<float>(fall))};
    const float duration = 0.125f + 0.2f * drawFraction();
    coin->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::BezierTo::create(duration, path),
                                             engine::FadeTo::create(duration, 0), engine::RemoveSelf::create()));
}

}  // namespace

void Game1::_setupFeature()
{
    miGame = MiGame1::create();
    // The delegate base is private, so this conversion compiles only inside the class.
    miGame->delegate = this;
    miGame->setPosition(0.0f, 0.0f);
    addChild(miGame);
}

void Game1::_onSpinStarted()
{
    miGame->updateBonus();
}

void Game1::onBonus(std::vector<SlotCell> cells)
{
    miGame->onBonus(cells);
}

void Game1::migameAddCoins(int64_t)
{
    Util::playEffect("qv/sfx/egg_break", false);
    engine::Layer* overlay = engine::Layer::create();
    addChild(overlay);
    overlay->addChild(DialogModal::create());
    // Starts fully transparent, so that the fade to kDimmed darkens the scene gradually.
    engine::LayerColor* dimmer = createScreenCover(engine::Color4B(0, 0, 0, 0));
    overlay->addChild(dimmer);
    dimmer->runAction(engine::FadeTo::create(kFadeTime, kDimmed));
    // The frames have to be loaded before _flyCoins asks for fly_coin0.png to fly_coin2.png.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("qv/gfx/fly_coins.plist");
    // Usable only while this overlay exists; _flyCoins runs from the sequence below, before the
    // overlay is removed.
    flyCoinsBatch = engine::SpriteBatchNode::create("qv/gfx/fly_coins.png", kCoinBatchCapacity);
    overlay->addChild(flyCoinsBatch);

    engine::Sprite* egg = Util::create("qv/gfx/img_egg_coins_l.png", false);
    // Half the height above 640 puts the egg's lower edge at the top of the screen.
    egg->setPosition(470.0f, 640.0f + egg->getContentSize().height / 2.0f);
    overlay->addChild(egg);
    engine::Sprite* left = Util::create("qv/gfx/img_egg_coins_l1.png", false);
    left->setVisible(false);
    left->setPosition(495.0f, 208.0f);
    // Each half turns about the lower corner of its inner edge, so the shell opens at the top.
    left->setAnchorPoint({1.0f, 0.0f});
    overlay->addChild(left);
    engine::Sprite* right = Util::create("qv/gfx/img_egg_coins_l2.png", false);
    right->setVisible(false);
    right->setPosition(455.0f, 208.0f);
    right->setAnchorPoint({0.0f, 0.0f});
    overlay->addChild(right);

    // The egg carries the sequence to its end, so it is hidden and not removed: removing it would
    // stop the later steps. The steps add up to 0.525 + 0.1 + 2 + 0.3 + 0.3 = 3.225 s.
    egg->runAction(engine::Sequence::create(
        dropOnto(kEggLandsAt), engine::Hide::create(), engine::TargetedAction::create(left, engine::Show::create()),
        engine::TargetedAction::create(right, engine::Show::create()),
        engine::Spawn::create(engine::TargetedAction::create(left, engine::RotateTo::create(kSplitTime, -kSplitAngle)),
                              engine::TargetedAction::create(right, engine::RotateTo::create(kSplitTime, kSplitAngle))),
        engine::CallFunc::create([this] { _flyCoins(); }), engine::DelayTime::create(kCoinsShownTime),
        engine::Spawn::create(engine::TargetedAction::create(left, engine::FadeTo::create(kFadeTime, 0)),
                              engine::TargetedAction::create(right, engine::FadeTo::create(kFadeTime, 0))),
        engine::TargetedAction::create(dimmer, engine::FadeTo::create(kFadeTime, 0)),
        engine::CallFunc::create([overlay] { overlay->removeFromParentAndCleanup(true); })));
}

void Game1::_flyCoins()
{
    // With 49 coins the last one waits 48 * 0.03 = 1.44 s, less than kCoinsShownTime, so every
    // coin has started before the shell fades.
    const int coins = 40 + drawBelow(10);
    float delay = 0.0f;
    for (int i = 0; i < coins; ++i) {
        addFountainCoin(flyCoinsBatch, delay);
        delay += kCoinInterval;
    }
}

// Egg::allTypes offers coin eggs only, so free spins need no effect here.
void Game1::migameFreeSpin(int) {}

void Game1::migameWild(std::vector<SlotCell>) {}
