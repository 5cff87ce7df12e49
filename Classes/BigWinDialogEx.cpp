/*
 * Plays a one-shot announcement as a single action sequence run by the banner sprite. init starts
 * the sound and fills a stage layer with the dimmer, a modal filter, the banner and the money
 * rain; the sequence then drives the banner with no timer or update method. The kind of win must
 * be set before init, because it picks both the image and the sound. The sequence's last step
 * removes the stage, and the screen cover and filter go with it.
 */
#include "BigWinDialogEx.h"

#include "DialogModal.h"
#include "DollerLayer.h"
#include "SceneShape.h"
#include "Util.h"

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/sprite.h"

namespace {

constexpr std::uint8_t kDimmedOpacity = 120;
constexpr float kDimTime = 0.3f;

// The banner drops from just above the layout to its place, bobs there, then shrinks, fades and turns away.
constexpr float kBannerX = 480.0f;
constexpr float kBannerRestY = 400.0f;
constexpr float kDropTime = 0.6f;
// Matches the bobbing it runs beside: 3 rounds of 0.5 s down and 0.5 s up also last 3.0 s. The
// longer of the two sets the length of the phase, so change these values together.
constexpr float kBobTime = 3.0f;
constexpr float kBobHalfTime = 0.5f;
constexpr unsigned kBobCount = 3;
constexpr float kBobDepth = 10.0f;
constexpr float kBobLowScale = 0.95f;
constexpr float kBobHighScale = 1.05f;
constexpr float kLeaveTime = 0.5f;

engine::ActionInterval* bobDownThenUp()
{
    // The two moves cancel out, so a round ends at the height it began, but the scales are
    // absolute: the banner is left at 1.05, not 1.
    return engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(kBobHalfTime, {0.0f, -kBobDepth}),
                              engine::ScaleTo::create(kBobHalfTime, kBobLowScale)),
        engine::Spawn::create(engine::MoveBy::create(kBobHalfTime, {0.0f, kBobDepth}),
                              engine::ScaleTo::create(kBobHalfTime, kBobHighScale)));
}

// One full turn about the vertical axis.
engine::ActionInterval* turnAround()
{
    return engine::OrbitCamera::create(kLeaveTime, 1.0f, 0.0f, 0.0f, 360.0f, 0.0f, 0.0f);
}

}  // namespace

BigWinDialogEx* BigWinDialogEx::create(bool isFiveOfKind)
{
    return engine::createWith<BigWinDialogEx>([&](BigWinDialogEx& dialog) {
        dialog.fiveOfKind = isFiveOfKind;
        return dialog.init();
    });
}

bool BigWinDialogEx::init()
{
    if (!Layer::init()) {
        return false;
    }
    const char* bannerImage = fiveOfKind ? "qv/gfx/img_fiveofkind.png" : "qv/gfx/img_megawin.png";
    Util::playEffect(fiveOfKind ? "qv/sfx/five" : "qv/sfx/bigwin", false);

    // Everything the announcement shows goes with this layer; the dialog itself stays behind, empty.
    engine::Layer* stage = engine::Layer::create();
    addChild(stage);
    engine::LayerColor* dimmer = createScreenCover(engine::Color4B(0, 0, 0, 0));
    stage->addChild(dimmer);
    dimmer->runAction(engine::FadeTo::create(kDimTime, kDimmedOpacity));
    stage->addChild(DialogModal::create());
    engine::Sprite* banner = engine::Sprite::create(bannerImage);
    stage->addChild(banner);
    stage->addChild(DollerLayer::create(true, 0.0f));

    // The bottom edge starts on the top edge of the layout whatever the image's size: a banner 200
    // high is centred 100 above it.
    banner->setPosition(kBannerX, banner->getContentSize().height / 2.0f + Util::kLayoutHeight);
    // The timed phases last 0.6, 3.0 and 0.5 s. The blend changes just before the leaving phase,
    // so the drop and the bob are drawn normally. Removal has to stay last: the banner running
    // this sequence is itself a child of the stage.
    banner->runAction(engine::Sequence::create(
        engine::EaseExponentialInOut::create(engine::MoveTo::create(kDropTime, {kBannerX, kBannerRestY})),
        engine::Spawn::create(engine::Repeat::create(bobDownThenUp(), kBobCount), engine::DelayTime::create(kBobTime)),
        engine::CallFuncN::create([this](engine::Node* node) { _setBlend(node); }),
        engine::Spawn::create(engine::ScaleTo::create(kLeaveTime, 0.0f), engine::FadeTo::create(kLeaveTime, 0),
                              turnAround()),
        engine::TargetedAction::create(stage, engine::RemoveSelf::create())));
    return true;
}

void BigWinDialogEx::_setBlend(engine::Node* node)
{
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setBlendFunc(engine::BlendFunc::ADDITIVE);
    }
}
