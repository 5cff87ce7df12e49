// DialogModal: an invisible layer that takes every touch from the rest of the game and hands it only to the
// menus it allows; DialogDelegate hears of touches that none of them took.
#pragma once

#include "engine/event_listener.h"
#include "engine/layer.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {
class Event;
class Menu;
class Touch;
}  // namespace engine

class DialogDelegate {
public:
    // A touch ended or was cancelled and no allowed menu had taken it.
    virtual void onNoTouches() = 0;
    // Never called by the filter.
    virtual void onDismiss() = 0;

protected:
    ~DialogDelegate() = default;
};

class DialogModal : public engine::Layer {
public:
    static DialogModal* create();

    // The filter blocks from its creation until it leaves the stage or is destroyed, whichever comes first.
    ~DialogModal() override;
    bool init() override;
    void onExit() override;

    // Touches go on to the menu's own listener, in the order the menus were allowed.
    void addAllow(engine::Menu* menu);
    void setDialogDelegate(DialogDelegate* dialogDelegate);

private:
    using Handler = std::function<void(engine::Touch*, engine::Event*)>;

    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    // Ended and cancelled: the delegate hears of a touch nobody took, the takers get the handler's call.
    void touchFinished(engine::Touch* touch, engine::Event* event,
                       Handler engine::EventListenerTouchOneByOne::*handler);
    void stopFiltering();

    // Retained, so that an allowed menu destroyed before the filter leaves a listener that does nothing.
    std::vector<engine::Retained<engine::EventListenerTouchOneByOne>> allowed;
    // Per touch id, the allowed listeners that took that touch, so concurrent touches never mix.
    std::map<int, std::vector<engine::EventListenerTouchOneByOne*>> claimed;
    engine::Retained<engine::EventListenerTouchOneByOne> listener;
    DialogDelegate* delegate = nullptr;
};
