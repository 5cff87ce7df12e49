// A toggle menu item: a list of items of which it shows the one at its selected index; a tap moves on.
#pragma once

#include "engine/menu_item.h"

#include <cstddef>
#include <vector>

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    // Shows the first item. Null items are left out with a log line.
    static MenuItemToggle* createWithCallback(MenuCallback callback, const std::vector<MenuItem*>& items);

    bool initWithCallback(MenuCallback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<Retained<MenuItem>>& getSubItems() const { return subItems_; }

    // Shows that item (its content size becomes the toggle's) and calls nothing. Out of range: a logged no-op.
    void setSelectedIndex(std::size_t index);
    std::size_t getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    // When enabled: the index moves on, wrapping, then the callback runs.
    void activate() override;
    // The shown item is selected and unselected with the toggle, so that it shows its pressed image.
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The hidden items belong to the toggle too: they are cleaned up with it.
    void cleanup() override;

private:
    void show(std::size_t index);

    std::vector<Retained<MenuItem>> subItems_;
    std::size_t selectedIndex_ = 0;
};

}  // namespace engine
