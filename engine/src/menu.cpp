/*
 * Lets one touch at a time choose among the MenuItem children. touchBegan() claims the touch and
 * highlights the item under it, touchMoved() moves the highlight along, and touchEnded() activates
 * the item highlighted last. tracking_, trackedTouch_ and selectedItem_ carry the state between
 * these calls; selectedItem_ is null during tracking while the touch is over no item. A cancelled
 * touch or leaving the stage ends tracking without activating anything.
 */
#include "engine/menu.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/touch.h"

namespace engine {

namespace {

EventDispatcher& dispatcher()
{
    return *Director::getInstance()->getEventDispatcher();
}

}  // namespace

Menu* Menu::create()
{
    return createWithInit<Menu>();
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    return createWith<Menu>([&](Menu& menu) { return menu.initWithArray(items); });
}

// The callbacks from initWithArray() capture this, so they are replaced as well as unregistered.
// listener_ is null if Layer::init() failed.
Menu::~Menu()
{
    if (listener_ != nullptr) {
        dispatcher().removeEventListener(listener_.get());
        // Whoever still holds the listener finds it inert.
        listener_->onTouchBegan = [](Touch*, Event*) { return false; };
        listener_->onTouchMoved = [](Touch*, Event*) {};
        listener_->onTouchEnded = [](Touch*, Event*) {};
        listener_->onTouchCancelled = [](Touch*, Event*) {};
    }
}

bool Menu::init()
{
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    if (!Layer::init()) {
        return false;
    }
    setPosition(Vec2::ZERO);
    listener_.reset(EventListenerTouchOneByOne::create());
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) { touchCancelled(touch); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    for (MenuItem* item : items) {
        addChild(item);
    }
    return true;
}

void Menu::onEnter()
{
    // A cleanup removed the listener; back on stage, the menu takes touches again with the same listener.
    if (!listener_->isRegistered()) {
        dispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
    Layer::onEnter();
}

void Menu::onExit()
{
    // Without this the item would stay highlighted and touchBegan() would refuse every later
    // touch, as tracking_ would still be set.
    if (tracking_) {
        stopTracking();
    }
    Layer::onExit();
}

// Forgets the highlighted item before it may be destroyed, so later touch calls do not use a
// dangling pointer. Tracking goes on with no item selected.
void Menu::removeChild(Node* child, bool cleanup)
{
    if (child != nullptr && child == selectedItem_) {
        selectedItem_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

// Walks up to the root, because an ancestor can be hidden while the menu's own flag still says
// visible.
bool Menu::isShownWithAncestors() const
{
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Searches the children backwards, so of two overlapping items the later one in the list wins. The
// touch is converted to each item's own space: for an item of 100 x 40, the local point (50, 20)
// is a hit and (120, 20) is not.
MenuItem* Menu::itemForTouch(const Touch* touch) const
{
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        // A singular transform (a zero scale) contains no point.
        const auto local = item->tryConvertToNodeSpace(touch->getLocation());
        if (local && Rect(Vec2::ZERO, item->getContentSize()).containsPoint(*local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch)
{
    // A second finger is refused while the first is tracked.
    if (tracking_ || !enabled_ || !isShownWithAncestors()) {
        return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) {
        return false;
    }
    tracking_ = true;
    // Meaningful only while tracking_ is set; the other handlers ignore touches with a different
    // id.
    trackedTouch_ = touch->getId();
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch)
{
    if (!tracking_ || touch->getId() != trackedTouch_) {
        return;
    }
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_) {
        return;
    }
    MenuItem* previous = selectedItem_;
    // Stored before the calls below, so code they run already sees the new selection.
    selectedItem_ = item;
    if (previous != nullptr) {
        previous->unselected();
    }
    if (item != nullptr) {
        item->selected();
    }
}

// Does not test the position again: the item found by the last touchBegan() or touchMoved()
// counts. Lifting the finger off all items activates nothing.
void Menu::touchEnded(Touch* touch)
{
    if (!tracking_ || touch->getId() != trackedTouch_) {
        return;
    }
    // The state is cleared before activate(), whose callback may remove items or take the menu off
    // the stage; onExit() then has no tracking left to stop.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (item != nullptr) {
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(Touch* touch)
{
    if (!tracking_ || touch->getId() != trackedTouch_) {
        return;
    }
    stopTracking();
}

void Menu::stopTracking()
{
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (item != nullptr) {
        item->unselected();
    }
}

}  // namespace engine
