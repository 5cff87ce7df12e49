/*
 * Times a press by scheduling a per-frame check when the item becomes selected. The check ends
 * itself once the press is released or has lasted long enough, so nothing runs between presses.
 */
#include "utils/comp/CCMenuItemEx.h"

#include <utility>

namespace {

const char* const kCheckKey = "_check";

}  // namespace

CCMenuItemEx* CCMenuItemEx::create(engine::Node* normalImage, engine::Node* selectedImage,
                                   engine::Node* disabledImage, engine::MenuCallback onTap,
                                   engine::MenuCallback onLongPress)
{
    return engine::createWith<CCMenuItemEx>([&](CCMenuItemEx& item) {
        if (!item.initWithNormalSprite(normalImage, selectedImage, disabledImage, std::move(onTap))) {
            return false;
        }
        item.longPressHandler = std::move(onLongPress);
        item.heldTime = 0.0f;
        return true;
    });
}

void CCMenuItemEx::selected()
{
    MenuItemSprite::selected();
    heldTime = 0.0f;
    // Scheduling the key again replaces a count in progress by a fresh one.
    schedule([this](float dt) { _check(dt); }, kCheckKey);
}

void CCMenuItemEx::_check(float dt)
{
    if (isSelected()) {
        heldTime += dt;
        // With frames of 0.25 s the first three return here at 0.25, 0.5 and 0.75; the fourth
        // reaches 1.0 and fires.
        if (heldTime < kLongPressTime) {
            return;
        }
        if (longPressHandler) {
            longPressHandler(nullptr);
        }
    }
    // Reached after a release or a long press alike; unscheduling is what limits the handler to
    // one call per press.
    heldTime = 0.0f;
    unschedule(kCheckKey);
}
