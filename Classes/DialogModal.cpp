#include "DialogModal.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/menu.h"
#include "engine/touch.h"

#include <limits>
#include <utility>

namespace {

// Asked before every other listener, scene-graph or fixed.
constexpr int kFilterPriority = std::numeric_limits<int>::min();

engine::EventDispatcher& dispatcher()
{
    return *engine::Director::getInstance()->getEventDispatcher();
}

// Forwarded calls see the event as the dispatcher would show it: with the listener's node as current target.
void aimAt(engine::Event* event, const engine::EventListenerTouchOneByOne* to)
{
    event->setCurrentTarget(to->getAssociatedNode());
}

}  // namespace

DialogModal* DialogModal::create()
{
    return engine::createWithInit<DialogModal>();
}

DialogModal::~DialogModal()
{
    stopFiltering();
}

bool DialogModal::init()
{
    if (!Layer::init()) {
        return false;
    }
    listener.reset(engine::EventListenerTouchOneByOne::create());
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return touchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { touchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        touchFinished(touch, event, &engine::EventListenerTouchOneByOne::onTouchEnded);
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        touchFinished(touch, event, &engine::EventListenerTouchOneByOne::onTouchCancelled);
    };
    dispatcher().addEventListenerWithFixedPriority(listener.get(), kFilterPriority);
    return true;
}

void DialogModal::onExit()
{
    stopFiltering();
    Layer::onExit();
}

void DialogModal::addAllow(engine::Menu* menu)
{
    if (menu != nullptr) {
        allowed.emplace_back(menu->getTouchListener());
    }
}

void DialogModal::setDialogDelegate(DialogDelegate* dialogDelegate)
{
    delegate = dialogDelegate;
}

bool DialogModal::touchBegan(engine::Touch* touch, engine::Event* event)
{
    // Every allowed listener is asked, also after one took the touch. Handlers are called through copies, so
    // one that allows more menus or replaces a handler changes nothing of this call.
    const std::vector<engine::Retained<engine::EventListenerTouchOneByOne>> askable = allowed;
    std::vector<engine::EventListenerTouchOneByOne*> takers;
    for (const engine::Retained<engine::EventListenerTouchOneByOne>& allowedListener : askable) {
        const auto began = allowedListener->onTouchBegan;
        aimAt(event, allowedListener.get());
        if (began(touch, event)) {
            takers.push_back(allowedListener.get());
        }
    }
    claimed[touch->getId()] = std::move(takers);
    return true;
}

void DialogModal::touchMoved(engine::Touch* touch, engine::Event* event)
{
    const auto found = claimed.find(touch->getId());
    if (found == claimed.end()) {
        return;
    }
    const std::vector<engine::EventListenerTouchOneByOne*> takers = found->second;
    for (engine::EventListenerTouchOneByOne* taker : takers) {
        if (const Handler moved = taker->onTouchMoved) {
            aimAt(event, taker);
            moved(touch, event);
        }
    }
}

void DialogModal::touchFinished(engine::Touch* touch, engine::Event* event,
                                Handler engine::EventListenerTouchOneByOne::*handler)
{
    // Taken out first: a delegate or an item may close the dialog (and this filter) from its call.
    std::vector<engine::EventListenerTouchOneByOne*> takers;
    if (const auto found = claimed.find(touch->getId()); found != claimed.end()) {
        takers = std::move(found->second);
        claimed.erase(found);
    }
    if (takers.empty() && delegate != nullptr) {
        delegate->onNoTouches();
    }
    for (engine::EventListenerTouchOneByOne* taker : takers) {
        if (const Handler finished = taker->*handler) {
            aimAt(event, taker);
            finished(touch, event);
        }
    }
}

void DialogModal::stopFiltering()
{
    // A fixed-priority listener outlives its layer unless removed here.
    if (listener != nullptr) {
        dispatcher().removeEventListener(listener.get());
    }
}
