// A layer: a node of the design size whose anchor is only its pivot; it can receive key events.
#pragma once

#include "engine/event.h"
#include "engine/event_listener.h"
#include "engine/node.h"

namespace engine {


class Layer : public Node {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // While enabled and running, the layer receives onKeyReleased.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardEnabled_; }
    virtual void onKeyReleased(KeyCode keyCode, Event* event);

    void onEnter() override;

private:
    void registerKeyListener();

    bool keyboardEnabled_ = false;
    Retained<EventListenerKeyboard> keyListener_;
};

}  // namespace engine
