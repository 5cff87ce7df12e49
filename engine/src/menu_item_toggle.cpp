/*
 * Makes a menu item that shows one of several sub-items and moves to the next when activated.
 * subItems_ keeps them all alive, while show() makes only the selected one a child and takes over
 * its size. Highlighting goes to the shown item, enabling and cleanup to all of them.
 */
#include "engine/menu_item_toggle.h"

#include "engine/log.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(MenuCallback callback, const std::vector<MenuItem*>& items)
{
    return createWith<MenuItemToggle>(
        [&](MenuItemToggle& toggle) { return toggle.initWithCallback(std::move(callback), items); });
}

bool MenuItemToggle::initWithCallback(MenuCallback callback, const std::vector<MenuItem*>& items)
{
    if (!MenuItem::initWithCallback(std::move(callback))) {
        return false;
    }
    for (MenuItem* item : items) {
        addSubItem(item);
    }
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    if (item == nullptr) {
        log("MenuItemToggle: no item");
        return;
    }
    subItems_.emplace_back(item);
    if (subItems_.size() == 1) {
        show(0);
    }
}

// Null when the index is out of range, as it is for a toggle without items.
MenuItem* MenuItemToggle::getSelectedItem() const
{
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

// Changes the shown item without running the callback, unlike activate().
void MenuItemToggle::setSelectedIndex(std::size_t index)
{
    if (index >= subItems_.size()) {
        log("MenuItemToggle: index %zu out of range (%zu items)", index, subItems_.size());
        return;
    }
    show(index);
}

// The index must be below subItems_.size(); each caller ensures this.
void MenuItemToggle::show(std::size_t index)
{
    // The first item is selected by index before it has become a child, hence the parent test.
    // Removal skips the cleanup, as the item may be shown again.
    if (MenuItem* shown = getSelectedItem(); shown != nullptr && shown->getParent() == this) {
        removeChild(shown, false);
    }
    selectedIndex_ = index;
    MenuItem* item = subItems_[index].get();
    addChild(item);
    const Size& size = item->getContentSize();
    setContentSize(size);
    // Puts the item's lower left corner at the toggle's origin: a size of 80 x 30 with anchor
    // (0.5, 0.5) gives (40, 15).
    item->setPosition(size.width * item->getAnchorPoint().x, size.height * item->getAnchorPoint().y);
}

void MenuItemToggle::activate()
{
    if (!isEnabled()) {
        return;
    }
    if (!subItems_.empty()) {
        // Advances before the callback runs, so the callback sees the new selection. The last item
        // wraps round: with three items, index 2 gives 3 % 3 = 0.
        show((selectedIndex_ + 1) % subItems_.size());
    }
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    if (MenuItem* shown = getSelectedItem()) {
        shown->selected();
    }
}

// Menu::touchEnded() calls this before activate(), so the highlight leaves the item still shown,
// not the next one.
void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (MenuItem* shown = getSelectedItem()) {
        shown->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    // Includes the items not shown, so they have the right state when their turn comes.
    for (const Retained<MenuItem>& item : subItems_) {
        item->setEnabled(enabled);
    }
}

void MenuItemToggle::cleanup()
{
    MenuItem::cleanup();
    for (const Retained<MenuItem>& item : subItems_) {
        // Items not shown are no children of the toggle, so they are cleaned up here; the shown
        // one is left to the base class.
        if (item->getParent() != this) {
            item->cleanup();
        }
    }
}

}  // namespace engine
