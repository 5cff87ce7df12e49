// Util's action factories: the pulse that invites a tap, and the glow that marks a change.
#include "Util.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/sprite.h"

engine::ActionInterval* Util::wave(float a, float b, float d)
{
    const float half = d / 2.0f;
    // Within each spawn the later scale wins, since a spawn applies its actions in list order every frame
    // and a scale-to sets both axes.
    engine::Spawn* squash = engine::Spawn::create(engine::ScaleTo::create(half, 1.0f - a, 1.0f),
                                                  engine::ScaleTo::create(half, 1.0f, 1.0f + b));
    engine::Spawn* stretch = engine::Spawn::create(engine::ScaleTo::create(half, 1.0f, 1.0f - b),
                                                   engine::ScaleTo::create(half, 1.0f + a, 1.0f));
    return engine::Sequence::create(squash, stretch);
}

engine::Action* Util::waveForEver(float delay, float a, float b, float d)
{
    return engine::RepeatForever::create(engine::Sequence::create(wave(a, b, d), engine::DelayTime::create(delay)));
}

void Util::breathOnce(engine::Node* parent, const std::string& image, const engine::Vec2& at, int tag)
{
    constexpr float kGlowTime = 0.5f;
    parent->removeChildByTag(tag, true);
    engine::Sprite* glow = create(image, false);
    glow->setPosition(at);
    glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    glow->setTag(tag);
    parent->addChild(glow);
    glow->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kGlowTime, 2.0f), engine::FadeTo::create(kGlowTime, 0)),
        engine::RemoveSelf::create()));
}
