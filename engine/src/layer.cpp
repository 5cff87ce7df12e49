/*
 * Makes a node of the window's size that can listen for released keys. setKeyboardEnabled()
 * records the choice and adds or removes the listener, and onEnter() registers it again if it was
 * lost in the meantime. Released keys arrive in onKeyReleased(), which does nothing in this class.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"

namespace engine {

Layer* Layer::create()
{
    return createWithInit<Layer>();
}

Layer::~Layer()
{
    // The listener's callback holds a plain pointer to this layer, so it must leave the dispatcher
    // before the layer is gone.
    if (keyListener_ != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
    }
}

bool Layer::init()
{
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled)
{
    if (enabled == keyboardEnabled_) {
        return;
    }
    keyboardEnabled_ = enabled;
    if (enabled) {
        registerKeyListener();
    } else if (keyListener_ != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
        keyListener_ = nullptr;
    }
}

// Can be called repeatedly: it creates the listener once and adds it only while it is not
// registered.
void Layer::registerKeyListener()
{
    if (keyListener_ == nullptr) {
        keyListener_.reset(EventListenerKeyboard::create());
        keyListener_->onKeyReleased = [this](KeyCode keyCode, Event* event) { onKeyReleased(keyCode, event); };
    }
    // Also when a cleanup removed it and the layer is back on stage: the same listener gets keys again.
    if (!keyListener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
    }
}

void Layer::onKeyReleased(KeyCode /*keyCode*/, Event* /*event*/) {}

void Layer::onEnter()
{
    if (keyboardEnabled_) {
        registerKeyListener();
    }
    Node::onEnter();
}

}  // namespace engine
