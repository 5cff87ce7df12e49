/*
 * Keeps the registered input listeners and delivers touches and key releases to them. Input is
 * queued first; dispatchQueuedEvents() then hands each entry to dispatchTouch() or
 * dispatchKeyReleased(), which take a sorted snapshot of the listeners and call them in turn.
 * listeners_ holds one reference per listener, while byNode_ indexes those tied to a node for
 * pausing, resuming and removal by target. Handlers may add or remove listeners while they run:
 * removal then just marks a listener, and purgeRemoved() releases it once dispatching_ is back at
 * zero.
 */
#include "engine/event_dispatcher.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/touch.h"

#include <algorithm>

namespace engine {

namespace {

// Drawing order of the running scene's nodes: negative-z children, the node, then the other children.
void indexDrawingOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order, std::size_t& next)
{
    // Both loops rely on the children being sorted by z order, because the first one stops at the
    // first child that is not negative. With childless children at -1, 0 and 2 and next at 0, the
    // -1 child gets 0, the node 1 and the others 2 and 3.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        indexDrawingOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        indexDrawingOrder(children[i], order, next);
    }
}

}  // namespace

EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
    clearInput();
}

// Shared end of both public add methods; a null node marks a fixed-priority listener.
void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority)
{
    if (listener->registered_) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    // A listener removed during a dispatch and added again before the purge is still in listeners_
    // with its reference, so a second retain and push would count it twice.
    if (!listener->removed_) {
        listener->retain();
        listeners_.push_back(listener);
    }
    listener->registered_ = true;
    listener->removed_ = false;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    // Serials grow with each add, re-adds included. That breaks ties in the sorting and keeps a
    // listener added by a handler out of the dispatch under way.
    listener->addSerial_ = nextSerial_++;
    // A listener tied to a node that is not running starts paused and gets no events until
    // resumeEventListenersForTarget() is called for that node.
    listener->paused_ = node != nullptr && !node->isRunning();
    if (node != nullptr) {
        byNode_[node].push_back(listener);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (listener == nullptr || node == nullptr) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (listener == nullptr) {
        log("EventDispatcher: the listener is null");
        return;
    }
    // Negative priorities run before the node-tied listeners and positive ones after them, so 0
    // has no place in the order.
    if (fixedPriority == 0) {
        log("EventDispatcher: 0 is not a fixed priority");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener == nullptr || !listener->registered_) {
        return;
    }
    // registered_ falls at once, which permits an immediate re-add, while removed_ stays set until
    // the purge so that running dispatches skip the listener.
    listener->registered_ = false;
    listener->removed_ = true;
    if (listener->node_ != nullptr) {
        auto it = byNode_.find(listener->node_);
        if (it != byNode_.end()) {
            auto& tied = it->second;
            tied.erase(std::remove(tied.begin(), tied.end(), listener), tied.end());
            // An entry in byNode_ exists just as long as its node has listeners.
            if (tied.empty()) {
                byNode_.erase(it);
            }
        }
        listener->node_ = nullptr;
    }
    hasRemoved_ = true;
    purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node)
{
    auto it = byNode_.find(node);
    if (it == byNode_.end()) {
        return;
    }
    // Iterates over a copy, since removeEventListener() shrinks this vector and erases the map
    // entry with its last listener.
    const std::vector<EventListener*> tied = it->second;
    for (EventListener* listener : tied) {
        removeEventListener(listener);
    }
}

void EventDispatcher::removeAllEventListeners()
{
    // A copy again: outside a dispatch each removal purges and so changes listeners_.
    const std::vector<EventListener*> all = listeners_;
    for (EventListener* listener : all) {
        removeEventListener(listener);
    }
}

// Affects the listeners tied to this very node now, not those of its children.
void EventDispatcher::pauseEventListenersForTarget(Node* node)
{
    auto it = byNode_.find(node);
    if (it != byNode_.end()) {
        for (EventListener* listener : it->second) {
            listener->paused_ = true;
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node)
{
    auto it = byNode_.find(node);
    if (it != byNode_.end()) {
        for (EventListener* listener : it->second) {
            listener->paused_ = false;
        }
    }
}

void EventDispatcher::purgeRemoved()
{
    // dispatching_ is a depth, not a flag: a handler may start a nested dispatch, and the outer
    // loop still holds raw pointers from its snapshot when the inner one ends.
    if (dispatching_ > 0 || !hasRemoved_) {
        return;
    }
    hasRemoved_ = false;
    std::vector<EventListener*> removed;
    // The removed pointers are still needed for the release below, so they are moved to the tail
    // in a defined state; std::remove_if would leave unspecified values there.
    auto keep = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [](const EventListener* listener) { return !listener->removed_; });
    removed.assign(keep, listeners_.end());
    listeners_.erase(keep, listeners_.end());
    for (EventListener* listener : removed) {
        // Cleared before the release: if someone else still owns the listener, a later add must
        // see it as new and retain it again.
        listener->removed_ = false;
        if (auto* touchListener = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
            // Forgotten claims keep a reused listener from receiving moves of a touch it took in
            // its earlier registration.
            touchListener->claimed_.clear();
        }
        listener->release();
    }
}

std::vector<EventListener*> EventDispatcher::getListeners() const
{
    std::vector<EventListener*> live;
    for (EventListener* listener : listeners_) {
        if (!listener->removed_) {
            live.push_back(listener);
        }
    }
    return live;
}

// Order of delivery: negative priorities, then node-tied listeners from the topmost node down,
// then positive priorities.
std::vector<EventListener*> EventDispatcher::getListenersInDispatchOrder(EventListener::Type type) const
{
    std::vector<EventListener*> below;
    std::vector<EventListener*> tied;
    std::vector<EventListener*> above;
    for (EventListener* listener : listeners_) {
        if (listener->removed_ || listener->type_ != type) {
            continue;
        }
        if (listener->node_ != nullptr) {
            tied.push_back(listener);
        } else if (listener->fixedPriority_ < 0) {
            below.push_back(listener);
        } else {
            above.push_back(listener);
        }
    }
    // Lower priority first, and the latest added first among equals: with A at -5, B at -1 and C
    // added last at -5, the order is C, A, B.
    const auto byPriority = [](const EventListener* left, const EventListener* right) {
        if (left->fixedPriority_ != right->fixedPriority_) {
            return left->fixedPriority_ < right->fixedPriority_;
        }
        return left->addSerial_ > right->addSerial_;
    };
    std::sort(below.begin(), below.end(), byPriority);
    std::sort(above.begin(), above.end(), byPriority);

    std::vector<EventListener*> ordered = below;
    if (!tied.empty()) {
        std::unordered_map<const Node*, std::size_t> drawingOrder;
        if (const Scene* scene = Director::getInstance()->getRunningScene()) {
            std::size_t next = 0;
            indexDrawingOrder(scene, drawingOrder, next);
        }
        std::vector<std::pair<std::size_t, EventListener*>> onStage;
        for (EventListener* listener : tied) {
            // Listeners whose node is not in the running scene have no drawing index and are left
            // out of the dispatch.
            auto it = drawingOrder.find(listener->node_);
            if (it != drawingOrder.end()) {
                onStage.emplace_back(it->second, listener);
            }
        }
        // Sorted by descending index, so the node drawn last, which appears on top, is asked
        // first.
        std::sort(onStage.begin(), onStage.end(), [](const auto& left, const auto& right) {
            if (left.first != right.first) {
                return left.first > right.first;
            }
            return left.second->addSerial_ > right.second->addSerial_;
        });
        for (const auto& [index, listener] : onStage) {
            ordered.push_back(listener);
        }
    }
    ordered.insert(ordered.end(), above.begin(), above.end());
    return ordered;
}

// Events that arrive while this holds are dropped by the dispatch methods, not kept for later.
bool EventDispatcher::inputBlocked() const
{
    const Director* director = Director::getInstance();
    return director->isEnded() || director->isTransitionRunning();
}

bool EventDispatcher::isEligible(const EventListener* listener, std::uint64_t serialLimit) const
{
    // The limit is nextSerial_ as it stood when the dispatch began. If that was 7, a listener
    // removed and re-added by a handler gets serial 7 or more and waits for the next event.
    return !listener->removed_ && !listener->paused_ && listener->addSerial_ < serialLimit;
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int touchId, const Vec2& location)
{
    if (inputBlocked()) {
        return;
    }
    Touch* touch = nullptr;
    if (phase == EventTouch::Phase::Began) {
        // A touch can be left over under this id, for instance when its end came while input was
        // blocked. The old touch and the claims on it must go, or its listeners would receive the
        // moves of the new one.
        auto existing = touches_.find(touchId);
        if (existing != touches_.end()) {
            existing->second->release();
            touches_.erase(existing);
        }
        for (EventListener* listener : listeners_) {
            if (auto* touchListener = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
                auto& claimed = touchListener->claimed_;
                claimed.erase(std::remove(claimed.begin(), claimed.end(), touchId), claimed.end());
            }
        }
        touch = new Touch(touchId, location);
        touches_[touchId] = touch;
    } else {
        auto existing = touches_.find(touchId);
        // No began was recorded for this id, because it was blocked or clearInput() dropped it, so
        // the rest of the gesture is ignored.
        if (existing == touches_.end()) {
            return;
        }
        touch = existing->second;
        touch->moveTo(location);
    }
    // A second reference for the length of this call: a handler may call clearInput(), which
    // releases the one held by touches_.
    touch->retain();

    const std::vector<EventListener*> ordered = getListenersInDispatchOrder(EventListener::Type::TouchOneByOne);
    const std::uint64_t serialLimit = nextSerial_;
    EventTouch event(phase);
    ++dispatching_;
    for (EventListener* listener : ordered) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
        if (phase == EventTouch::Phase::Began) {
            if (!isEligible(listener, serialLimit) || !touchListener->onTouchBegan) {
                continue;
            }
            event.setCurrentTarget(listener->node_);
            // A copy: the handler may replace itself while it runs.
            const auto began = touchListener->onTouchBegan;
            const bool claimed = began(touch, &event);
            if (claimed) {
                // A listener removed by its own handler records no claim, but its result still
                // counts for swallowing below.
                if (!listener->removed_) {
                    touchListener->claimed_.push_back(touchId);
                }
                // Swallowing ends the round for the listeners further down. Having made no claim,
                // they do not see the later phases of this touch either.
                if (touchListener->swallowTouches_) {
                    break;
                }
            }
            continue;
        }
        if (!touchListener->hasClaimed(touchId)) {
            continue;
        }
        // The claim ends before the eligibility check, so a paused listener loses it too, although
        // its handler is not called.
        if (phase != EventTouch::Phase::Moved) {
            auto& claimed = touchListener->claimed_;
            claimed.erase(std::remove(claimed.begin(), claimed.end(), touchId), claimed.end());
        }
        if (!isEligible(listener, serialLimit)) {
            continue;
        }
        event.setCurrentTarget(listener->node_);
        const auto handler = phase == EventTouch::Phase::Moved   ? touchListener->onTouchMoved
                             : phase == EventTouch::Phase::Ended ? touchListener->onTouchEnded
                                                                 : touchListener->onTouchCancelled;
        if (handler) {
            handler(touch, &event);
        }
    }
    --dispatching_;

    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) {
        auto existing = touches_.find(touchId);
        // The handlers may have cleared or replaced the entry, so it is released here just when it
        // still holds this same touch.
        if (existing != touches_.end() && existing->second == touch) {
            touches_.erase(existing);
            touch->release();
        }
    }
    touch->release();
    purgeRemoved();
}

// Keys know no claims or swallowing: every eligible listener with a handler is called.
void EventDispatcher::dispatchKeyReleased(KeyCode keyCode)
{
    if (inputBlocked()) {
        return;
    }
    const std::vector<EventListener*> ordered = getListenersInDispatchOrder(EventListener::Type::Keyboard);
    const std::uint64_t serialLimit = nextSerial_;
    EventKeyboard event(keyCode);
    ++dispatching_;
    for (EventListener* listener : ordered) {
        auto* keyListener = static_cast<EventListenerKeyboard*>(listener);
        if (!isEligible(listener, serialLimit) || !keyListener->onKeyReleased) {
            continue;
        }
        event.setCurrentTarget(listener->node_);
        const auto released = keyListener->onKeyReleased;
        released(keyCode, &event);
    }
    --dispatching_;
    purgeRemoved();
}

void EventDispatcher::queueTouch(EventTouch::Phase phase, int touchId, const Vec2& location)
{
    QueuedEvent event;
    event.phase = phase;
    event.touchId = touchId;
    event.location = location;
    queued_.push_back(event);
}

void EventDispatcher::queueKeyReleased(KeyCode keyCode)
{
    QueuedEvent event;
    event.isKey = true;
    event.keyCode = keyCode;
    queued_.push_back(event);
}

void EventDispatcher::dispatchQueuedEvents()
{
    std::vector<QueuedEvent> batch;
    // Swapping leaves queued_ empty, so input queued by a handler waits for the next call and
    // cannot invalidate this loop.
    batch.swap(queued_);
    for (const QueuedEvent& event : batch) {
        if (event.isKey) {
            dispatchKeyReleased(event.keyCode);
        } else {
            dispatchTouch(event.phase, event.touchId, event.location);
        }
    }
}

// After this, moves and ends of the dropped touches find no entry and are ignored until a new
// began arrives.
void EventDispatcher::clearInput()
{
    queued_.clear();
    for (auto& [id, touch] : touches_) {
        touch->release();
    }
    touches_.clear();
}

}  // namespace engine
