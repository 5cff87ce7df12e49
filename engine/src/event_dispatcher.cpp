/*
 * Registers touch and key listeners and delivers input to them in a fixed order. listeners_ holds
 * the references, while the per-type lists and byNode_ hold plain pointers to the same objects.
 * Input is queued, and dispatchQueuedEvents hands each event to dispatchTouch or
 * dispatchKeyReleased. A touch listener that accepts a began claims that touch id, and later
 * phases go to claimants only. Handlers may add or remove listeners while they run: removal merely
 * marks a listener until the outermost dispatch ends, and serial numbers keep new ones out of the
 * event in progress.
 */
#include "engine/event_dispatcher.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/touch.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// Drawing order of the running scene's nodes: negative-z children, the node, then the other children.
void indexDrawingOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order, std::size_t& next)
{
    // Relies on the children being sorted by local z, since the first loop stops at the first
    // child that isn't negative. A parent with children A at z -1 and B at z 0 gives A 0, the
    // parent 1 and B 2, so a higher number means drawn later, on top.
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

// Goes through the ordinary removal, so a listener that someone else still holds is left
// unregistered and without a node pointer.
EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
    clearInput();
}

std::vector<EventListener*>& EventDispatcher::listenersOfType(EventListener::Type type)
{
    return type == EventListener::Type::TouchOneByOne ? touchListeners_ : keyListeners_;
}

const std::vector<EventListener*>& EventDispatcher::listenersOfType(EventListener::Type type) const
{
    return type == EventListener::Type::TouchOneByOne ? touchListeners_ : keyListeners_;
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority)
{
    if (listener->registered_) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    // One removed during this dispatch is still listed, in its old place.
    if (!listener->removed_) {
        listeners_.emplace_back(listener);
        listenersOfType(listener->type_).push_back(listener);
    }
    listener->registered_ = true;
    listener->removed_ = false;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    // A fresh serial is taken even when a listener is put back during a dispatch. It is then at or
    // past that dispatch's limit, so the listener sits out the current event although it kept its
    // old place in the lists.
    listener->addSerial_ = nextSerial_++;
    // A listener on a node that isn't running starts paused and hears nothing until
    // resumeEventListenersForTarget is called for that node.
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
    if (fixedPriority == 0) {
        log("EventDispatcher: 0 is not a fixed priority");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

// Unties the listener from its node at once but leaves it in the lists, marked, for purgeRemoved
// to take out. Outside a dispatch that happens right here and may drop the last reference, so the
// listener must not be touched after the purge.
void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener == nullptr || !listener->registered_) {
        return;
    }
    listener->registered_ = false;
    listener->removed_ = true;
    if (listener->node_ != nullptr) {
        auto it = byNode_.find(listener->node_);
        if (it != byNode_.end()) {
            auto& tied = it->second;
            tied.erase(std::remove(tied.begin(), tied.end(), listener), tied.end());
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
    // Held while they are removed one by one: the end of one may release another.
    const std::vector<Retained<EventListener>> tied(it->second.begin(), it->second.end());
    for (const Retained<EventListener>& listener : tied) {
        removeEventListener(listener.get());
    }
}

void EventDispatcher::removeAllEventListeners()
{
    // Walks a copy, because each removal outside a dispatch takes an entry out of listeners_
    // immediately.
    const std::vector<Retained<EventListener>> all = listeners_;
    for (const Retained<EventListener>& listener : all) {
        removeEventListener(listener.get());
    }
}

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
    if (dispatching_ > 0 || !hasRemoved_) {
        return;
    }
    // Cleared before any release, so that a removal triggered by a listener's end sets it again
    // and gets its own purge.
    hasRemoved_ = false;
    const auto isRemoved = [](const EventListener* listener) { return listener->removed_; };
    // The plain pointers leave the type lists before the references are released; otherwise a
    // destroyed listener would stay listed.
    std::erase_if(touchListeners_, isRemoved);
    std::erase_if(keyListeners_, isRemoved);
    auto kept = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [](const Retained<EventListener>& listener) { return !listener->removed_; });
    std::vector<Retained<EventListener>> removed(std::make_move_iterator(kept),
                                                 std::make_move_iterator(listeners_.end()));
    listeners_.erase(kept, listeners_.end());
    // Released once the lists are consistent: the end of a listener may remove others.
    for (Retained<EventListener>& listener : removed) {
        // Without this, a listener registered again later would be taken for one that is still
        // listed, and addListener would not put it in the lists.
        listener->removed_ = false;
        if (listener->type_ == EventListener::Type::TouchOneByOne) {
            static_cast<EventListenerTouchOneByOne*>(listener.get())->claimed_.clear();
        }
        listener = nullptr;
    }
}

std::vector<EventListener*> EventDispatcher::getListeners() const
{
    std::vector<EventListener*> live;
    for (const Retained<EventListener>& listener : listeners_) {
        if (!listener->removed_) {
            live.push_back(listener.get());
        }
    }
    return live;
}

// Negative fixed priorities come first, then node listeners from the topmost node down, then
// positive priorities; lower numbers go first within each fixed group. Fixed priorities -1 and 2
// with nodes at drawing positions 3 and 7 give -1, node 7, node 3, 2. On a tie the listener added
// last goes first.
std::vector<EventListener*> EventDispatcher::getListenersInDispatchOrder(EventListener::Type type) const
{
    std::vector<EventListener*> below;
    std::vector<EventListener*> tied;
    std::vector<EventListener*> above;
    for (EventListener* listener : listenersOfType(type)) {
        if (listener->removed_) {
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
            // A node outside the running scene has no drawing position, so its listeners are left
            // out of the order altogether.
            auto it = drawingOrder.find(listener->node_);
            if (it != drawingOrder.end()) {
                onStage.emplace_back(it->second, listener);
            }
        }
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

// Checked when an event is dispatched, not when it is queued. An event that comes up during a
// transition or after the end is dropped rather than kept for later.
bool EventDispatcher::inputBlocked() const
{
    const Director* director = Director::getInstance();
    return director->isEnded() || director->isTransitionRunning();
}

// Asked again right before each handler, so a listener that an earlier handler removed or paused
// is skipped within the same event. With a limit of 12, serial 11 passes and serial 12 waits.
bool EventDispatcher::isEligible(const EventListener* listener, std::uint64_t serialLimit) const
{
    return !listener->removed_ && !listener->paused_ && listener->addSerial_ < serialLimit;
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int touchId, const Vec2& location)
{
    if (inputBlocked()) {
        return;
    }
    const bool began = phase == EventTouch::Phase::Began;
    // Held across the handlers: one of them may begin the same id anew or clear the input.
    const Retained<Touch> touch(began ? beginTouch(touchId, location) : continueTouch(touchId, location));
    if (touch == nullptr) {
        return;
    }
    const std::vector<EventListener*> ordered = getListenersInDispatchOrder(EventListener::Type::TouchOneByOne);
    EventTouch event(phase);
    // While this is above 0 nothing is purged, so the plain pointers in the ordered list stay
    // valid whatever the handlers remove. It is a count because a handler may dispatch another
    // event, and the inner one must not purge for the outer.
    ++dispatching_;
    if (began) {
        offerBegan(ordered, touch.get(), event, nextSerial_);
    } else {
        deliverToClaimants(ordered, touch.get(), event, nextSerial_);
    }
    --dispatching_;
    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) {
        forgetTouch(touch.get());
    }
    purgeRemoved();
}

// A began starts the id afresh: an earlier touch of that id is dropped, with every claim on it.
Touch* EventDispatcher::beginTouch(int touchId, const Vec2& location)
{
    for (EventListener* listener : touchListeners_) {
        static_cast<EventListenerTouchOneByOne*>(listener)->dropClaim(touchId);
    }
    Retained<Touch>& slot = touches_[touchId];
    slot = Retained<Touch>::adopt(new Touch(touchId, location));
    return slot.get();
}

// Null for a touch that never began.
Touch* EventDispatcher::continueTouch(int touchId, const Vec2& location)
{
    auto existing = touches_.find(touchId);
    if (existing == touches_.end()) {
        return nullptr;
    }
    existing->second->moveTo(location);
    return existing->second.get();
}

// The eligible listeners are asked in order; each that says yes claims the touch, and a swallowing one ends
// the asking. Listeners added by a handler (serial at or past the limit) wait for the next touch.
void EventDispatcher::offerBegan(const std::vector<EventListener*>& ordered, Touch* touch, EventTouch& event,
                                 std::uint64_t serialLimit)
{
    for (EventListener* listener : ordered) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
        if (!isEligible(listener, serialLimit) || !touchListener->onTouchBegan) {
            continue;
        }
        event.setCurrentTarget(listener->node_);
        // A copy: the handler may replace itself while it runs.
        const auto began = touchListener->onTouchBegan;
        if (!began(touch, &event)) {
            continue;
        }
        // A listener removed by its own handler gets no claim, yet its yes still stops the asking
        // if it swallows touches.
        if (!listener->removed_) {
            touchListener->claimed_.push_back(touch->getId());
        }
        if (touchListener->swallowTouches_) {
            return;
        }
    }
}

// Moved, ended and cancelled go only to the listeners that claimed the touch, in the same order; ended and
// cancelled also end their claims, even of a listener that is paused or removed by now.
void EventDispatcher::deliverToClaimants(const std::vector<EventListener*>& ordered, Touch* touch,
                                         EventTouch& event, std::uint64_t serialLimit)
{
    const EventTouch::Phase phase = event.getPhase();
    for (EventListener* listener : ordered) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
        if (!touchListener->hasClaimed(touch->getId())) {
            continue;
        }
        // Dropped before the handler runs: if the handler begins the same id anew and the listener
        // claims it, dropping afterwards would take away the new claim.
        if (phase != EventTouch::Phase::Moved) {
            touchListener->dropClaim(touch->getId());
        }
        if (!isEligible(listener, serialLimit)) {
            continue;
        }
        event.setCurrentTarget(listener->node_);
        // A copy, as for began.
        const auto handler = phase == EventTouch::Phase::Moved   ? touchListener->onTouchMoved
                             : phase == EventTouch::Phase::Ended ? touchListener->onTouchEnded
                                                                 : touchListener->onTouchCancelled;
        if (handler) {
            handler(touch, &event);
        }
    }
}

// An ended touch is forgotten, unless a handler began its id anew meanwhile.
void EventDispatcher::forgetTouch(const Touch* touch)
{
    auto existing = touches_.find(touch->getId());
    // Compares the object as well as the id, since a new touch may by now sit under the same
    // number.
    if (existing != touches_.end() && existing->second == touch) {
        touches_.erase(existing);
    }
}

// Keys have no claims and no swallowing: each eligible listener with a handler gets the release,
// in dispatch order.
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

// Only records the event. The director has the queue dispatched once per frame, after the scene
// change, so handlers run at that fixed point and not wherever the input arrives.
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
    // Taking the whole queue first means that events queued by a handler wait for the next call,
    // and that the vector being walked can't grow under the loop.
    batch.swap(queued_);
    for (const QueuedEvent& event : batch) {
        if (event.isKey) {
            dispatchKeyReleased(event.keyCode);
        } else {
            dispatchTouch(event.phase, event.touchId, event.location);
        }
    }
}

// Forgets the touches in progress as well, so a later moved or ended for one of them finds nothing
// and is ignored until its id begins again.
void EventDispatcher::clearInput()
{
    queued_.clear();
    touches_.clear();
}

}  // namespace engine
