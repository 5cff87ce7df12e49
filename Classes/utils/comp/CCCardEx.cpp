/*
 * Builds a card from two overlaid sprites and turns it with an action that the caller runs. The
 * value and side are stored before init reads them to pick the face picture and the visible
 * sprite. flip chooses its sprites from faceUp, which changes only in _flipOver, after both halves
 * have played.
 */
#include "utils/comp/CCCardEx.h"

#include "Util.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/log.h"

#include <string>

namespace {

// Each half of the turn takes the side a quarter turn about the vertical axis: the side shown turns away to
// edge-on, then the other side turns in from edge-on.
constexpr float kHalfTurnTime = 0.3f;
constexpr float kQuarterTurn = 90.0f;
// Starting at 270 and turning 90 more ends at 360, so the incoming side finishes flat to the
// viewer.
constexpr float kTurnInFrom = 270.0f;
constexpr float kTilt = 1.0f;

engine::ActionInterval* quarterTurn(float fromAngle)
{
    return engine::OrbitCamera::create(kHalfTurnTime, 1.0f, 0.0f, fromAngle, kQuarterTurn, 0.0f, kTilt);
}

}  // namespace

CCCardEx* CCCardEx::create(int value, bool faceUp)
{
    return engine::createWith<CCCardEx>([&](CCCardEx& card) {
        card.value = value;
        card.faceUp = faceUp;
        return card.init();
    });
}

bool CCCardEx::init()
{
    if (!Node::init()) {
        return false;
    }
    back = Util::create("qv/gfx/img_pkx.png", false);
    face = Util::create("qv/gfx/img_pk" + std::to_string(value) + ".png", false);
    const engine::Size size = back->getContentSize();
    setContentSize(size);
    back->setPosition(size.width / 2.0f, size.height / 2.0f);
    face->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(back);
    addChild(face);
    face->setVisible(faceUp);
    back->setVisible(!faceUp);
    return true;
}

engine::FiniteTimeAction* CCCardEx::flip()
{
    if (flipping) {
        engine::log("in flipping");
        return nullptr;
    }
    // Set when the action is built, not when it runs: flip refuses further turns until this action
    // has played through to _flipOver.
    flipping = true;
    engine::Sprite* shown = faceUp ? face : back;
    engine::Sprite* hidden = faceUp ? back : face;
    // The halves run in turn, 0.3 + 0.3 = 0.6 seconds, and Show comes before the second turn so
    // that it is seen.
    return engine::Sequence::create(
        engine::TargetedAction::create(shown, engine::Sequence::create(quarterTurn(0.0f), engine::Hide::create())),
        engine::TargetedAction::create(hidden, engine::Sequence::create(engine::Show::create(), quarterTurn(kTurnInFrom))),
        engine::CallFunc::create([this] { _flipOver(); }));
}

void CCCardEx::_flipOver()
{
    flipping = false;
    faceUp = !faceUp;
}
