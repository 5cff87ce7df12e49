/*
 * A node that holds a callback with an enabled and a selected flag. Selecting only records state;
 * activate runs the callback.
 */
#include "engine/menu_item.h"

namespace engine {

MenuItem* MenuItem::create()
{
    return createWithInit<MenuItem>();
}

MenuItem* MenuItem::create(MenuCallback callback)
{
    return createWith<MenuItem>([&](MenuItem& item) { return item.initWithCallback(std::move(callback)); });
}

bool MenuItem::init()
{
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(MenuCallback callback)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate()
{
    // A disabled item, or one created without a callback, ignores activation.
    if (!enabled_ || !callback_) {
        return;
    }
    // A copy: the callback may replace itself while it runs.
    const MenuCallback callback = callback_;
    // The item passes itself, so one callback can serve several items.
    callback(this);
}

void MenuItem::selected()
{
    selected_ = true;
}

void MenuItem::unselected()
{
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
}

}  // namespace engine
