/*
 * Builds a token picture with a numbered badge; the label hangs from the badge and the badge from
 * the picture, so each is placed in its parent's coordinates.
 */
#include "Replcacer.h"

#include "Util.h"
#include "utils/comp/CCBMFontEx.h"

#include <string>

namespace {

constexpr const char* kBadgeImage = "qv/gfx/img_replacer_tipsbg.png";

}  // namespace

Replcacer* Replcacer::create(int type)
{
    return engine::createWith<Replcacer>([type](Replcacer& counter) {
        // Set before init, which picks the picture by type and starts the label at value.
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
    // Read before the update replaces it: 2 to 3 glows, while 3 to 3 or 3 to 1 does not.
    const int64_t shown = label->getCurrent();
    label->update2Value(count, false);
    if (shown >= count) {
        return;
    }
    Util::breathOnce(this, kBadgeImage, badge->getPosition(), kGlowTag);
}
