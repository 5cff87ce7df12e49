// The input dispatcher: asks touch listeners in priority order, routes claimed touches, and delivers keys.
#pragma once

#include "engine/event.h"
#include "engine/event_listener.h"
#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/touch.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Ties the listener to a node: it gets events only while the node is running and goes away with the
    // node's cleanup or destruction. The dispatcher holds the listener, not the node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Any priority except 0; the listener works until it is removed.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Safe during a dispatch: the listener gets no further event.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // A touch at a design location, dispatched at the call (touches not yet begun are ignored). While a
    // transition runs, events are dropped.
    void dispatchTouch(EventTouch::Phase phase, int touchId, const Vec2& location);
    void dispatchKeyReleased(KeyCode keyCode);

    // Events from the window, dispatched in the input phase of the next frame.
    void queueTouch(EventTouch::Phase phase, int touchId, const Vec2& location);
    void queueKeyReleased(KeyCode keyCode);
    void dispatchQueuedEvents();
    // Forgets queued events and touches in progress (reset).
    void clearInput();

    // The registered listeners that are not removed, in registration order.
    std::vector<EventListener*> getListeners() const;
    // The listeners of one type in the order an event asks them: fixed priorities below 0 ascending, then
    // scene-graph listeners front-most node first, then fixed priorities above 0 ascending; for equal
    // priority the most recently added first. Scene-graph listeners whose node is not on stage are left out.
    std::vector<EventListener*> getListenersInDispatchOrder(EventListener::Type type) const;

private:
    struct QueuedEvent {
        bool isKey = false;
        EventTouch::Phase phase = EventTouch::Phase::Began;
        int touchId = 0;
        Vec2 location;
        KeyCode keyCode = KeyCode::NONE;
    };

    void addListener(EventListener* listener, Node* node, int fixedPriority);
    std::vector<EventListener*>& listenersOfType(EventListener::Type type);
    const std::vector<EventListener*>& listenersOfType(EventListener::Type type) const;
    bool inputBlocked() const;
    bool isEligible(const EventListener* listener, std::uint64_t serialLimit) const;
    void purgeRemoved();

    // The steps of a touch's dispatch.
    Touch* beginTouch(int touchId, const Vec2& location);
    Touch* continueTouch(int touchId, const Vec2& location);
    void offerBegan(const std::vector<EventListener*>& ordered, Touch* touch, EventTouch& event,
                    std::uint64_t serialLimit);
    void deliverToClaimants(const std::vector<EventListener*>& ordered, Touch* touch, EventTouch& event,
                            std::uint64_t serialLimit);
    void forgetTouch(const Touch* touch);

    // Every registered listener in registration order; one removed during a dispatch stays until it ends.
    std::vector<Retained<EventListener>> listeners_;
    // The same listeners by type, so that an event walks only the listeners of its own kind.
    std::vector<EventListener*> touchListeners_;
    std::vector<EventListener*> keyListeners_;
    std::unordered_map<Node*, std::vector<EventListener*>> byNode_;
    std::map<int, Retained<Touch>> touches_;
    std::vector<QueuedEvent> queued_;
    std::uint64_t nextSerial_ = 0;
    int dispatching_ = 0;
    bool hasRemoved_ = false;
};

}  // namespace engine
