// Listeners: one-by-one touch listeners with public handlers and a swallow flag, and key listeners.
#pragma once

#include "engine/event.h"
#include "engine/ref.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return type_; }
    // The node a scene-graph listener is tied to; null for a fixed-priority listener.
    Node* getAssociatedNode() const { return node_; }
    // 0 for a scene-graph listener.
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    // Paused while its node is off stage.
    bool isPaused() const { return paused_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    std::uint64_t addSerial_ = 0;
    bool registered_ = false;
    bool removed_ = false;
    bool paused_ = false;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool init() { return true; }

    // Game code may call these itself. Began returns whether the listener claims the touch.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch hides its began from every later listener.
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    bool hasClaimed(int touchId) const
    {
        return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
    }

private:
    friend class EventDispatcher;
    void dropClaim(int touchId)
    {
        claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), touchId), claimed_.end());
    }

    bool swallowTouches_ = false;
    std::vector<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
