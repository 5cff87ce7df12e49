// A menu: a layer of menu items that registers its own swallowing touch listener and tracks one touch.
#pragma once

#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/menu_item.h"

#include <vector>

namespace engine {

class Menu : public Layer {
public:
    static Menu* create();
    template <class... Items>
    static Menu* create(MenuItem* first, Items*... rest)
    {
        return createWithArray({first, rest...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    ~Menu() override;
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    // The menu's own one-by-one listener, swallowing and tied to the menu. Game code may call its handlers
    // itself (the modal touch filter forwards touches to it); the menu keeps its tracking state either way.
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    // A disabled menu takes no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isTracking() const { return tracking_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void onEnter() override;
    // Leaving the stage while tracking unselects the item and stops tracking, without activation.
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    void stopTracking();
    // The front-most visible, enabled item whose content rect (edges included) holds the touch.
    MenuItem* itemForTouch(const Touch* touch) const;
    bool isShownWithAncestors() const;

    Retained<EventListenerTouchOneByOne> listener_;
    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    int trackedTouch_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
