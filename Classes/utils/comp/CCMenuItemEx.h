// CCMenuItemEx: a sprite menu item that, besides its tap, reports a press held for one second.
#pragma once

#include "engine/menu_item_sprite.h"

class CCMenuItemEx : public engine::MenuItemSprite {
public:
    // How long a press must be held to count as a long press.
    static constexpr float kLongPressTime = 1.0f;

    // The tap handler runs when a touch ends on the item (also after a long press); the long-press handler
    // runs once per press, with no sender, when the press has been held for kLongPressTime.
    template <class Target, class TapSender, class HoldSender>
    static CCMenuItemEx* create(engine::Node* normalImage, engine::Node* selectedImage, engine::Node* disabledImage,
                                Target* target, void (Target::*onTap)(TapSender*),
                                void (Target::*onLongPress)(HoldSender*))
    {
        return create(normalImage, selectedImage, disabledImage, engine::menuHandler(target, onTap),
                      engine::menuHandler(target, onLongPress));
    }
    static CCMenuItemEx* create(engine::Node* normalImage, engine::Node* selectedImage, engine::Node* disabledImage,
                                engine::MenuCallback onTap, engine::MenuCallback onLongPress);

    // A new selection (a touch beginning on the item or coming back onto it) starts the count afresh.
    void selected() override;
    // The per-frame count while a selection is being timed.
    void _check(float dt);

private:
    engine::MenuCallback longPressHandler;
    float heldTime = 0.0f;
};
