/*
 * Shows a movable container through a view rectangle and scrolls it by touch. A touch drags the
 * container directly; on release, update carries it on by inertia or brings it back into range by
 * a bounce. tracking_ and motion_ decide who moves the container: while a touch is tracked, update
 * only measures the drag. Position changes go through moveContainer, which tells the subclass hook
 * and the delegate.
 */
#include "engine/scroll_view.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/touch.h"
#include "frame_tick.h"

#include <algorithm>

namespace engine {

ScrollView* ScrollView::create(const Size& viewSize)
{
    return createWith<ScrollView>([&](ScrollView& view) { return view.initWithViewSize(viewSize); });
}

ScrollView::~ScrollView()
{
    // The listener's callbacks capture this, so it must leave the dispatcher before the view is
    // gone.
    if (listener_ != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

bool ScrollView::initWithViewSize(const Size& viewSize)
{
    if (!Node::init()) {
        return false;
    }
    // The container has to exist before setViewSize, which reads its position.
    container_ = Node::create();
    if (container_ == nullptr) {
        return false;
    }
    addChild(container_);
    setViewSize(viewSize);
    registerTouchListener();
    return true;
}

void ScrollView::setViewSize(const Size& viewSize)
{
    viewSize_ = viewSize;
    setContentSize(viewSize);
    // Clamps at once only when at rest. During a drag or a motion the jump would be visible, and
    // the bounce that follows uses the new range anyway.
    if (!tracking_ && motion_ == Motion::None) {
        moveContainer(clampedOffset(getContentOffset()));
    }
}

void ScrollView::setContainerSize(const Size& size)
{
    container_->setContentSize(size);
    if (!tracking_ && motion_ == Motion::None) {
        moveContainer(clampedOffset(getContentOffset()));
    }
}

const Size& ScrollView::getContainerSize() const
{
    return container_->getContentSize();
}

void ScrollView::setContentOffset(const Vec2& offset)
{
    // Stops inertia or a bounce, which would otherwise move the container away again on the next
    // update.
    motion_ = Motion::None;
    moveContainer(clampedOffset(offset));
}

Vec2 ScrollView::getContentOffset() const
{
    return container_->getPosition();
}

// The lowest offset still shows the content's far edge: a view 100 wide over content 300 wide
// gives -200. Content smaller than the view gives 0, so it stays put and low never exceeds high,
// as std::clamp requires.
Vec2 ScrollView::minContainerOffset() const
{
    const Size& content = getContainerSize();
    return Vec2(std::min(viewSize_.width - content.width, 0.0f), std::min(viewSize_.height - content.height, 0.0f));
}

Vec2 ScrollView::maxContainerOffset() const
{
    return Vec2::ZERO;
}

// May be called repeatedly: the listener is created once and registered only while it is not.
void ScrollView::registerTouchListener()
{
    if (listener_ == nullptr) {
        listener_.reset(EventListenerTouchOneByOne::create());
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* touch, Event*) { return handleTouchBegan(touch); };
        listener_->onTouchMoved = [this](Touch* touch, Event*) { handleTouchMoved(touch); };
        listener_->onTouchEnded = [this](Touch* touch, Event*) { handleTouchEnded(touch); };
        listener_->onTouchCancelled = [this](Touch* touch, Event*) { handleTouchCancelled(touch); };
    }
    // Also when a cleanup removed it and the view is back on stage: the same listener takes touches again.
    if (!listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

void ScrollView::onEnter()
{
    registerTouchListener();
    scheduleUpdate();
    Node::onEnter();
}

void ScrollView::onExit()
{
    // The touch's end will not reach a view off stage.
    if (tracking_) {
        // Left set, tracking_ would make handleTouchBegan refuse every later touch.
        finishTouch();
        startBounceIfOutOfRange();
    }
    Node::onExit();
}

// A hidden ancestor hides the view too, so the whole parent chain is checked.
bool ScrollView::isShown() const
{
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool ScrollView::handleTouchBegan(Touch* touch)
{
    // One touch at a time: a second finger is refused until the first one ends.
    if (tracking_ || !isShown()) {
        return false;
    }
    const std::optional<Vec2> inView = tryConvertToNodeSpace(touch->getLocation());
    if (!inView || !Rect(Vec2::ZERO, viewSize_).containsPoint(*inView)) {
        return false;
    }
    // A touch catches content that is still moving.
    motion_ = Motion::None;
    tracking_ = true;
    touchId_ = touch->getId();
    dragging_ = false;
    touchStartInView_ = *inView;
    offsetAtTouchStart_ = getContentOffset();
    dragSinceFrame_ = Vec2::ZERO;
    movedSinceFrame_ = false;
    lastFrameDrag_ = Vec2::ZERO;
    return true;
}

void ScrollView::handleTouchMoved(Touch* touch)
{
    if (!tracking_ || touch->getId() != touchId_) {
        return;
    }
    // Below TAP_DISTANCE the touch still counts as a tap. Once passed, dragging_ stays set even if
    // the finger returns to its start.
    if (!dragging_) {
        if (touch->getLocation().distance(touch->getStartLocation()) < TAP_DISTANCE) {
            return;
        }
        dragging_ = true;
    }
    const std::optional<Vec2> inView = tryConvertToNodeSpace(touch->getLocation());
    if (!inView) {
        return;
    }
    // Computed from the touch's start instead of adding up steps, so no rounding error builds up.
    // With a start at x 150, an offset of -40 and the finger now at 130, the offset is -60. It is
    // not clamped, so content can be pulled past its edge.
    const Vec2 offset = offsetAtTouchStart_ + scrollAxes(*inView - touchStartInView_);
    // Must come before moveContainer, after which the difference would be zero.
    dragSinceFrame_ += offset - getContentOffset();
    movedSinceFrame_ = true;
    moveContainer(offset);
}

void ScrollView::handleTouchEnded(Touch* touch)
{
    if (!tracking_ || touch->getId() != touchId_) {
        return;
    }
    // Both values are read before finishTouch clears the flags they depend on.
    const bool tap = !dragging_;
    // If no move came since the last update, the previous frame's drag counts. A finger that
    // rested for a whole frame has zero there, so nothing is flung.
    const Vec2 lastDrag = movedSinceFrame_ ? dragSinceFrame_ : lastFrameDrag_;
    finishTouch();
    if (!tap && lastDrag.length() >= INERTIA_STOP_SPEED) {
        motion_ = Motion::Inertia;
        // The speed is a distance per frame, not per second.
        velocity_ = lastDrag;
    } else {
        startBounceIfOutOfRange();
    }
    if (tap) {
        // Called last, when the view has stopped tracking and its motion is settled.
        onTapped(touch);
    }
}

// Unlike an ended touch, a cancelled one gives neither a tap nor inertia.
void ScrollView::handleTouchCancelled(Touch* touch)
{
    if (!tracking_ || touch->getId() != touchId_) {
        return;
    }
    finishTouch();
    startBounceIfOutOfRange();
}

void ScrollView::finishTouch()
{
    tracking_ = false;
    dragging_ = false;
    movedSinceFrame_ = false;
}

Vec2 ScrollView::scrollAxes(const Vec2& delta) const
{
    switch (direction_) {
    case Direction::HORIZONTAL:
        return Vec2(delta.x, 0.0f);
    case Direction::VERTICAL:
        return Vec2(0.0f, delta.y);
    case Direction::BOTH:
        break;
    }
    return delta;
}

// Limits only the axes that scroll; a vertical view keeps its x, which therefore never triggers a
// bounce.
Vec2 ScrollView::clampedOffset(const Vec2& offset) const
{
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    Vec2 clamped = offset;
    if (direction_ != Direction::VERTICAL) {
        clamped.x = std::clamp(offset.x, low.x, high.x);
    }
    if (direction_ != Direction::HORIZONTAL) {
        clamped.y = std::clamp(offset.y, low.y, high.y);
    }
    return clamped;
}

void ScrollView::moveContainer(const Vec2& offset)
{
    // An unchanged offset notifies nobody. Otherwise the position is set first, so that callbacks
    // read the new offset.
    if (offset == getContentOffset()) {
        return;
    }
    container_->setPosition(offset);
    onContentOffsetChanged();
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScroll(this);
    }
}

void ScrollView::startBounceIfOutOfRange()
{
    const Vec2 offset = getContentOffset();
    if (clampedOffset(offset) == offset) {
        motion_ = Motion::None;
        return;
    }
    motion_ = Motion::Bounce;
    bounceFrom_ = offset;
    bounceElapsed_ = 0.0;
}

void ScrollView::update(float dt)
{
    if (tracking_) {
        // Closes the frame's measurement: a frame without moves records zero, and the sum starts
        // again for the next one.
        lastFrameDrag_ = movedSinceFrame_ ? dragSinceFrame_ : Vec2::ZERO;
        dragSinceFrame_ = Vec2::ZERO;
        movedSinceFrame_ = false;
        return;
    }
    switch (motion_) {
    case Motion::Inertia:
        stepInertia();
        break;
    case Motion::Bounce:
        stepBounce(dt);
        break;
    case Motion::None:
        break;
    }
}

void ScrollView::stepInertia()
{
    // This frame moves by the undecayed speed: at 10 the container moves 10 now and 10 *
    // INERTIA_DECAY next time. It may run past the edge; the bounce follows once the speed has
    // dropped.
    const Vec2 step = velocity_;
    velocity_ = velocity_ * INERTIA_DECAY;
    if (velocity_.length() < INERTIA_STOP_SPEED) {
        motion_ = Motion::None;
    }
    moveContainer(getContentOffset() + step);
    // Tested again after the move, because a callback may have changed the state.
    if (motion_ == Motion::None && !tracking_) {
        startBounceIfOutOfRange();
    }
}

void ScrollView::stepBounce(float dt)
{
    bounceElapsed_ += dt;
    // The tolerance ends the bounce on time when the summed frame times fall just short of the
    // duration.
    const bool done = bounceElapsed_ >= BOUNCE_DURATION - detail::kDeadlineTolerance;
    // The range is taken afresh each frame, in case the content changed size meanwhile.
    const Vec2 target = clampedOffset(bounceFrom_);
    if (done) {
        // Cleared before the move, so callbacks already find the view at rest.
        motion_ = Motion::None;
        moveContainer(target);
        return;
    }
    const float t = static_cast<float>(bounceElapsed_ / BOUNCE_DURATION);
    // Linear from the start of the bounce: from 60 to 0, half the duration gives 30.
    moveContainer(bounceFrom_ + (target - bounceFrom_) * t);
}

}  // namespace engine
