/*
 * Plays a reward announcement that runs to its end without input. show() starts an action sequence
 * on the blade whose last step calls step2(); step2() starts another whose last step calls
 * dimiss(), which reports the reward and removes the dialog. Both sequences run on blade, so it
 * has to stay a child until the end.
 */
#include "PuzzleCompDialogEx.h"

#include "DialogModal.h"
#include "DollerLayer.h"
#include "PuzzleCompDialogDelegateEx.h"
#include "SceneShape.h"
#include "Util.h"
#include "bridge/SendMessageWithParams.h"
#include "slots/FlyTargets.h"

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/sprite.h"

#include <string>

namespace {

constexpr engine::Vec2 kCentre{480.0f, 320.0f};
constexpr float kFlyInTime = 0.5f;
constexpr float kTurnTime = 0.5f;
constexpr unsigned kTurns = 3;
constexpr float kStretchTime = 0.3f;
constexpr float kAmountGrowTime = 1.0f;
constexpr float kAmountFadeTime = 0.3f;
constexpr float kAmountShownTime = 1.0f;

}  // namespace

PuzzleCompDialogEx* PuzzleCompDialogEx::create()
{
    return engine::createWithInit<PuzzleCompDialogEx>();
}

bool PuzzleCompDialogEx::init()
{
    delegate = nullptr;
    reward = 0;
    if (!Layer::init()) {
        return false;
    }
    // No menu is allowed through this filter, so no tap can cut the show short.
    addChild(DialogModal::create());
    dimLayer = createScreenCover(engine::Color4B(0, 0, 0, 0));
    addChild(dimLayer);
    addChild(DollerLayer::create(false, 0.0f));
    blade = Util::create("qv/gfx/qv3-migame_blade.png", false);
    blade->setPosition(kPuzzleTarget);
    addChild(blade);
    return true;
}

void PuzzleCompDialogEx::show()
{
    dimLayer->runAction(engine::FadeTo::create(1.0f, 100));
    // 0.5 s of flight from kPuzzleTarget plus three turns of 0.5 s bring step2() at 2.0 s.
    blade->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseBackInOut::create(engine::MoveTo::create(kFlyInTime, kCentre)),
                              engine::ScaleTo::create(kFlyInTime, 1.1f)),
        engine::Repeat::create(engine::OrbitCamera::create(kTurnTime, 1.0f, 0.0f, 0.0f, 360.0f, 0.0f, 0.0f), kTurns),
        engine::CallFunc::create([this] { step2(); })));
    Util::playEffect("qv/sfx/sword", false);
}

void PuzzleCompDialogEx::step2()
{
    Util::playEffect("qv/sfx/egg_dimiss", false);
    blade->setBlendFunc(engine::BlendFunc::ADDITIVE);
    // Appended rather than "$" + text, which g++ 12 at -O3 reports as a false overlapping copy.
    std::string shown = "$";
    shown += Util::int2Str(reward);
    engine::Label* amount = engine::Label::createWithBMFont(shown, "qv/fnt/fnt8.fnt", 0.0f,
                                                            engine::TextHAlignment::LEFT, engine::Vec2::ZERO);
    // Starts at ten times its size and transparent, then shrinks to 1.5 as it fades in; the zero
    // opacity keeps it unseen during the blade's stretch.
    amount->setScale(10.0f);
    amount->setOpacity(0);
    amount->setPosition(kCentre);
    addChild(amount);
    // The blade is hidden, not removed, because this sequence runs on it and still has to show the
    // amount and call dimiss(). It takes 0.3 + 1.0 + 1.0 = 2.3 s, the 0.3 s fade running inside
    // the 1.0 s shrink, so the dialog closes about 4.3 s after show().
    blade->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kStretchTime, 1.0f, 10.0f), engine::Hide::create(),
        engine::TargetedAction::create(
            amount, engine::Spawn::create(engine::EaseBackInOut::create(engine::ScaleTo::create(kAmountGrowTime, 1.5f)),
                                          engine::FadeTo::create(kAmountFadeTime, 255))),
        engine::DelayTime::create(kAmountShownTime), engine::CallFunc::create([this] { dimiss(); })));
}

void PuzzleCompDialogEx::dimiss()
{
    Util::playEffect("qv/sfx/congrats", false);
    SendMessageWithParams("showCBADs", HostParams{{"cb", "Home Screen"}});
    // Called while the dialog still exists. The delegate must itself live until this moment, or be
    // set to null beforehand.
    if (delegate != nullptr) {
        delegate->onDismiss(reward);
    }
    removeFromParentAndCleanup(true);
}
