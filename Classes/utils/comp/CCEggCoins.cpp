/*
 * Builds the egg picture and hangs a bitmap-font label on it; create stores the value before
 * calling init, because init reads it for the label's text.
 */
#include "utils/comp/CCEggCoins.h"

CCEggCoins* CCEggCoins::create(int64_t value)
{
    return engine::createWith<CCEggCoins>([&](CCEggCoins& egg) {
        egg.value = value;
        return egg.init();
    });
}

bool CCEggCoins::init()
{
    if (!initWithFile("qv/gfx/fire_egg.png")) {
        return false;
    }
    valueLabel = CCBMFontEx::create(value, "qv/fnt/fnt12.fnt", false);
    const engine::Size size = getContentSize();
    valueLabel->setPosition(size.width / 2.0f, size.height / 4.0f);
    addChild(valueLabel);
    return true;
}
