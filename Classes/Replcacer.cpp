#include "Replcacer.h"

#include "Util.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"

#include <string>

namespace {

constexpr const char* kBadgeImage = "qv/gfx/img_replacer_tipsbg.png";
constexpr float kGlowTime = 0.5f;

}  // namespace

Replcacer* Replcacer::create(int type)
{
    return engine::createWith<Replcacer>([type](Replcacer& counter) {
        counter.type = type;
        counter.value = 0;
        counter.init();
        return true;
    });
}

std::string Replcacer::pictureOf(int type)
{
    return "qv/gfx/img_replacer_type" + std::to_string(type) + ".png";
}

bool Replcacer::init()
{
    initWithFile(pictureOf(type));
    const engine::Size size = getContentSize();
    badge = Util::create(kBadgeImage, false);
    badge->setPosition(size.width, size.height);
    addChild(badge);
    label = CCBMFontEx::create(value, "qv/fnt/fnt5.fnt", false);
    const engine::Size plate = badge->getContentSize();
    label->setPosition(plate.width / 2.0f, plate.height / 2.0f);
    badge->addChild(label);
    return true;
}

void Replcacer::update2Value(int count)
{
    const int64_t shown = label->getCurrent();
    label->update2Value(count, false);
    if (shown >= count) {
        return;
    }
    removeChildByTag(kGlowTag, true);
    engine::Sprite* glow = Util::create(kBadgeImage, false);
    glow->setPosition(badge->getPosition());
    glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    glow->setTag(kGlowTag);
    addChild(glow);
    glow->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kGlowTime, 2.0f), engine::FadeTo::create(kGlowTime, 0)),
        engine::RemoveSelf::create()));
}
