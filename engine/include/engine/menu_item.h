// A menu item: the base of every item (enabled and selected state, a callback with the item as sender) and
// the plain item, whose content size is its hit area.
#pragma once

#include "engine/node.h"

#include <functional>
#include <type_traits>

namespace engine {

using MenuCallback = std::function<void(Ref* sender)>;

// Binds a target's member handler that takes the sender. The target is not retained.
template <class Target, class Sender>
    requires std::is_base_of_v<Ref, Sender>
MenuCallback menuHandler(Target* target, void (Target::*handler)(Sender*))
{
    return [target, handler](Ref* sender) { (target->*handler)(static_cast<Sender*>(sender)); };
}

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(MenuCallback callback);

    bool init() override;
    bool initWithCallback(MenuCallback callback);

    // Calls the callback with this item as sender, when enabled.
    virtual void activate();
    // The menu calls these when a touch comes onto the item and when it leaves it (or ends).
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    // A disabled item is never hit, and its activation does nothing.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Replaceable at any time, also from inside the callback itself.
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    const MenuCallback& getCallback() const { return callback_; }

private:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
