// Util's sprite and menu-item makers: images named either as loaded sprite frames or as files.
#include "Util.h"

#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

#include <utility>

engine::Sprite* Util::create(const std::string& name, bool fromFrame)
{
    return fromFrame ? engine::Sprite::createWithSpriteFrameName(name) : engine::Sprite::create(name);
}

// An image that cannot be made gives empty sprites (logged by the engine): the item measures 0 x 0 and shows
// nothing, but it is a valid item that callers can place and add as usual.
engine::MenuItemSprite* Util::cretaeMenuItem(const std::string& name, engine::MenuCallback callback, bool fromFrame)
{
    engine::Sprite* normal = create(name, fromFrame);
    engine::Sprite* pressed = create(name, fromFrame);
    engine::Sprite* disabled = create(name, fromFrame);
    pressed->setColor(kMenuItemPressedTint);
    disabled->setColor(kMenuItemPressedTint);
    return engine::MenuItemSprite::create(normal, pressed, disabled, std::move(callback));
}
