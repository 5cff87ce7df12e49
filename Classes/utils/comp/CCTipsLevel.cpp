/*
 * Assembles the badge on its background picture in one of two forms. For kComingSoon it adds a
 * single still sign and stops there; for any other level it stacks a padlock and a level sign on
 * the same spot and runs one endless action that fades between them.
 */
#include "utils/comp/CCTipsLevel.h"

#include "Util.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/actions_composite.h"
#include "engine/actions_interval.h"

#include <new>

namespace {

const engine::Vec2 kSignAt{88.5f, 82.5f};
constexpr float kFade = 1.0f;
constexpr float kHold = 3.0f;

}  // namespace

CCTipsLevel* CCTipsLevel::create(int level)
{
    auto* badge = new (std::nothrow) CCTipsLevel(level);
    if (badge == nullptr) {
        return nullptr;
    }
    badge->autorelease();
    badge->init();
    return badge;
}

bool CCTipsLevel::init()
{
    if (!initWithFile("qv/gfx/img_tips_level_bg.png")) {
        return false;
    }
    if (level == kComingSoon) {
        engine::Sprite* comingSoon = Util::create("qv/gfx/img_tips_level_coming.png", false);
        comingSoon->setPosition(kSignAt);
        addChild(comingSoon);
        return true;
    }
    engine::Sprite* padlock = Util::create("qv/gfx/img_tips_level_locker.png", false);
    padlock->setPosition(kSignAt);
    // The padlock starts transparent because each round begins with the level sign showing.
    padlock->setOpacity(0);
    addChild(padlock);
    engine::Sprite* unlockAt = Util::create("qv/gfx/img_tips_level_unlock.png", false);
    unlockAt->setPosition(kSignAt);
    addChild(unlockAt);
    CCBMFontEx* number = CCBMFontEx::create(level, "qv/fnt/fnt5.fnt", false);
    number->setPosition(98.0f, 44.5f);
    // As a child of the sign the number is placed in the sign's coordinates, yet it gets its own
    // fades, run side by side with the sign's. In a round the sign and number are gone at 1 s, the
    // padlock is full at 2 s and held to 5 s, gone at 6 s, and the level is back at 7 s and held
    // to 10 s.
    unlockAt->addChild(number);

    // Ten seconds a round: the level fades out, the padlock shows for three seconds, then the level again.
    unlockAt->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::FadeTo::create(kFade, 0),
                              engine::TargetedAction::create(number, engine::FadeTo::create(kFade, 0))),
        engine::TargetedAction::create(padlock, engine::FadeTo::create(kFade, 255)), engine::DelayTime::create(kHold),
        engine::TargetedAction::create(padlock, engine::FadeTo::create(kFade, 0)),
        engine::Spawn::create(engine::FadeTo::create(kFade, 255),
                              engine::TargetedAction::create(number, engine::FadeTo::create(kFade, 255))),
        engine::DelayTime::create(kHold))));
    return true;
}
