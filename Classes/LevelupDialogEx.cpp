/*
 * Shows the level-up banner with a burst of coins and pays the level's reward. The payment is made
 * while the dialog is being created, so it does not depend on the animation. After that one action
 * sequence on the banner drives everything: it zooms in, drops the coins, waits, fades out, sends
 * the host a message and removes the dialog. The payment can also be called without a dialog, for
 * a level-up that was never shown.
 */
#include "LevelupDialogEx.h"

#include "DataCenter.h"
#include "DialogModal.h"
#include "Util.h"
#include "bridge/SendMessageWithParams.h"
#include "slots/common/RandomDraw.h"

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace {

constexpr int kChipsPerLevel = 500;
constexpr float kBannerInTime = 0.5f;
constexpr float kBannerShownTime = 3.0f;
constexpr float kBannerOutTime = 0.3f;

constexpr std::size_t kCoinBatchCapacity = 29;
// The coins spring from a disc of this radius around the centre.
constexpr engine::Vec2 kBurstCentre{480.0f, 300.0f};
constexpr int kBurstRadius = 50;
constexpr std::uint8_t kCoinOpacity = 180;
// Each coin starts this much after the one before it.
constexpr float kCoinInterval = 0.01f;

using vornhalt::slots::drawBelow;
using vornhalt::slots::drawFraction;

// One coin in the batch, hidden until its delay has passed. It then arcs up to one side and falls off the
// bottom of the frame, growing to full size on the way, and removes itself.
void addCoin(engine::SpriteBatchNode* batch, float delay)
{
    // Needs the sprite frames that init loads, so init must have run before a coin is made.
    engine::Sprite* coin = Util::create("fly_coin" + std::to_string(drawBelow(3)) + ".png", true);
    batch->addChild(coin);

    // A random angle and distance from the centre give the start point; the angle is drawn in
    // degrees and turned into radians for cos and sin.
    const float angle = static_cast<float>(drawBelow(360)) * std::numbers::pi_v<float> / 180.0f;
    const float radius = static_cast<float>(drawBelow(kBurstRadius));
    const engine::Vec2 start = kBurstCentre + engine::Vec2(radius * std::cos(angle), radius * std::sin(angle));
    coin->setPosition(start);
    coin->setBlendFunc(engine::BlendFunc::ADDITIVE);
    coin->setScale(0.0f);
    coin->setVisible(false);
    coin->setOpacity(kCoinOpacity);

    const float side = drawBelow(2) == 0 ? -1.0f : 1.0f;
    // Sideways to the top of the arc, and a little further by the end.
    const int reach = drawBelow(200);
    const int drift = reach + drawBelow(10);
    const float rise = static_cast<float>(300 + drawBelow(50));
    // Starts lie less than 50 from y = 300, so a drop of at least 1000 ends well below the bottom
    // edge.
    const float fall = static_cast<float>(1000 + drawBelow(50));
    const engine::BezierConfig path{start, start + engine::Vec2(side * static_cast<float>(reach), rise),
                                    start + engine::Vec2(side * static_cast<float>(drift), -fall)};
    const float duration = 0.5f + 0.2f * drawFraction();

    coin->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(),
        engine::Spawn::create(engine::BezierTo::create(duration, path), engine::ScaleTo::create(duration / 2.0f, 1.0f),
                              engine::FadeTo::create(duration / 4.0f, kCoinOpacity)),
        engine::RemoveSelf::create()));
}

}  // namespace

LevelupDialogEx* LevelupDialogEx::create()
{
    return engine::createWithInit<LevelupDialogEx>();
}

bool LevelupDialogEx::init()
{
    if (!Layer::init()) {
        return false;
    }
    // Loaded first, because the coins created later by _dropCoins take their images from these
    // frames.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("qv/gfx/fly_coins.plist");
    addChild(DialogModal::create());
    Util::playEffect("qv/sfx/levelup", false);

    engine::Sprite* banner = Util::create("qv/gfx/img_levelup.png", false);
    banner->setPosition(481.0f, 369.0f);
    // Starts at three times its size and transparent, then shrinks to normal while it fades in.
    banner->setScale(3.0f);
    banner->setOpacity(0);
    addChild(banner);

    const int level = DataCenter::sharedCenter()->getLevel();
    // Paid before any animation starts, so a scene that goes away in the middle of the banner
    // loses no reward. The caller has to refresh its chip display after create.
    payReward();

    engine::Label* levelLabel = engine::Label::createWithBMFont(std::to_string(level), "qv/fnt/fnt4.fnt", 0.0f,
                                                                engine::TextHAlignment::LEFT);
    levelLabel->setPosition(120.0f, 169.5f);
    banner->addChild(levelLabel);

    // Runs 0.5 + 3.0 + 0.3 = 3.8 s in all. The level number is a separate node and gets its own
    // fade-out through TargetedAction. Removal comes last, since the steps before it still use
    // this dialog.
    banner->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseExponentialIn::create(engine::ScaleTo::create(kBannerInTime, 1.0f)),
                              engine::FadeTo::create(kBannerInTime, 255)),
        engine::CallFunc::create([this] { _dropCoins(); }), engine::DelayTime::create(kBannerShownTime),
        engine::Spawn::create(engine::TargetedAction::create(levelLabel, engine::FadeTo::create(kBannerOutTime, 0)),
                              engine::FadeTo::create(kBannerOutTime, 0)),
        engine::CallFunc::create([this] { _showADs(); }),
        engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
    return true;
}

// Pays 500 chips for each level reached, so level 7 brings 3500. It keeps no record of having
// paid: call it once per level-up, either through the dialog or, when none was shown, directly.
void LevelupDialogEx::payReward()
{
    DataCenter* data = DataCenter::sharedCenter();
    data->addChips(data->getLevel() * kChipsPerLevel);
    data->awsSubmitExp();
}

void LevelupDialogEx::_dropCoins()
{
    Util::playEffect("qv/sfx/coins_get1", false);
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("qv/gfx/fly_coins.png", kCoinBatchCapacity);
    addChild(batch);
    // Gives 120 to 147 coins. At 0.01 s apart the last one starts after about 1.5 s at most and
    // flies for up to 0.7 s, so the burst is over before the 3 s wait ends.
    const int coins = 3 * (40 + drawBelow(10));
    float delay = 0.0f;
    for (int i = 0; i < coins; ++i) {
        addCoin(batch, delay);
        delay += kCoinInterval;
    }
}

void LevelupDialogEx::_showADs()
{
    SendMessageWithParams("showCBADs", HostParams{{"cb", "Level Complete"}});
}
