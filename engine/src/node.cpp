/*
 * Implements the scene tree node. A parent holds its children in a list sorted by local z. Setters
 * mark the cached transform dirty; visit walks from parent to child, recomposes the model-view
 * matrix where a dirty flag asks for it and draws the node between its negative-z children and the
 * others. Entering and leaving the running scene travel down the same tree through onEnter and
 * onExit, which resume or pause the node's timers, actions and listeners. The director's services
 * keep those under the node's pointer, so cleanup and the destructor have to unregister it.
 */
#include "engine/node.h"

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/log.h"
#include "engine/touch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

Director& director()
{
    return *Director::getInstance();
}

}  // namespace

Node* Node::create()
{
    return createWithInit<Node>();
}

Node::Node() = default;

// Gives back the reference that addChild took on each child. A child that is also held elsewhere
// outlives this node, so its parent_ is cleared first; otherwise its next walk up the tree would
// read freed memory.
Node::~Node()
{
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    userObject_ = nullptr;
    // The action system holds the nodes it runs actions on, so none are left here; the scheduler and the
    // dispatcher hold no reference and must forget this node now.
    director().getScheduler()->unscheduleAllForTarget(this);
    director().getEventDispatcher()->removeEventListenersForTarget(this);
}

bool Node::init()
{
    return true;
}

void Node::setPosition(const Vec2& position)
{
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    anchorPoint_ = anchor;
    markTransformDirty();
}

// The anchor is stored as a fraction of the content size: (0.5, 0.5) on a 40 by 20 node gives the
// point (20, 10). A new size therefore moves this point, which is why setContentSize marks the
// transform dirty.
Vec2 Node::getAnchorPointInPoints() const
{
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size)
{
    contentSize_ = size;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    scaleX_ = scale;
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setOrbitState(const OrbitState& orbit)
{
    orbit_ = orbit;
    markTransformDirty();
}

void Node::setVisible(bool visible)
{
    if (visible && !visible_) {
        // Its subtree was not visited while hidden: compose the world transforms afresh.
        transformUpdated_ = true;
    }
    visible_ = visible;
}

void Node::setOpacity(std::uint8_t opacity)
{
    opacity_ = opacity;
}

void Node::setColor(const Color3B& color)
{
    color_ = color;
}

// Climbs as long as the next parent cascades its opacity, multiplying on the way back: 128 under a
// parent displayed at 128 gives 128 * 128 / 255 = 64, rounded down.
std::uint8_t Node::getDisplayedOpacity() const
{
    if (parent_ != nullptr && parent_->cascadeOpacity_) {
        return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    }
    return opacity_;
}

Color3B Node::getDisplayedColor() const
{
    if (parent_ != nullptr && parent_->cascadeColor_) {
        const Color3B inherited = parent_->getDisplayedColor();
        return Color3B(static_cast<std::uint8_t>(color_.r * inherited.r / 255),
                       static_cast<std::uint8_t>(color_.g * inherited.g / 255),
                       static_cast<std::uint8_t>(color_.b * inherited.b / 255));
    }
    return color_;
}

void Node::setLocalZOrder(int z)
{
    // An equal z returns early because reorderChild would move the node after its siblings of the
    // same z and so change the draw order.
    if (z == localZOrder_) {
        return;
    }
    if (parent_ != nullptr) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::setUserObject(Ref* object)
{
    userObject_.reset(object);
}

void Node::addChild(Node* child)
{
    addChild(child, child != nullptr ? child->localZOrder_ : 0, child != nullptr ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child != nullptr ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (child == nullptr) {
        log("Node::addChild: the child is null");
        return;
    }
    if (child->parent_ != nullptr) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    // A cycle would make the walks along parent_ endless, for instance in getNodeToWorldTransform.
    if (child->isAncestorOrSelf(this)) {
        log("Node::addChild: a node cannot be added below itself");
        return;
    }
    // The list holds raw pointers, so this reference keeps the child alive until detachChild or
    // the destructor gives it back.
    child->retain();
    child->tag_ = tag;
    insertChild(child, localZOrder);
    child->parent_ = this;
    child->markTransformDirty();
    if (running_) {
        child->onEnter();
    }
}

bool Node::isAncestorOrSelf(const Node* node) const
{
    for (const Node* current = node; current != nullptr; current = current->parent_) {
        if (current == this) {
            return true;
        }
    }
    return false;
}

void Node::insertChild(Node* child, int localZOrder)
{
    // Sorted insertion after every child of equal z: a (re)insertion counts as the latest addition.
    child->localZOrder_ = localZOrder;
    // Finds the first sibling with a greater z: among z values 0, 0, 5 a new 0 goes to index 2.
    // This relies on the list being sorted already, so the z of a child must change through
    // reorderChild.
    auto position = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                     [](int z, const Node* other) { return z < other->localZOrder_; });
    children_.insert(position, child);
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    children_.erase(it);
    insertChild(child, localZOrder);
    child->markTransformDirty();
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

// Order matters: onExit runs while the child is still linked to its parent, then cleanup if asked,
// then the unlinking. Without cleanup, timers, actions and listeners stay registered but paused,
// and onEnter resumes them when the node is added to a running parent again.
void Node::detachChild(std::size_t index, bool cleanup)
{
    Node* child = children_[index];
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit may have removed the child already.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    children_.erase(it);
    child->parent_ = nullptr;
    // Autorelease defers the release, so a child that removes itself from within its own method
    // stays valid until that method returns.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Removal runs onExit and cleanup, which may alter children_, so the loop walks a copy. A
    // child already gone by its turn is not found by removeChild and is skipped.
    const std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        removeChild(child, cleanup);
    }
}

void Node::onEnter()
{
    // A child added meanwhile is entered as well; one already running is not entered twice.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (!child->running_) {
            child->onEnter();
        }
    }
    running_ = true;
    resume();
}

void Node::onExit()
{
    pause();
    running_ = false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAll();
    director().getEventDispatcher()->removeEventListenersForTarget(this);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->cleanup();
    }
}

void Node::pause()
{
    director().getScheduler()->pauseTarget(this);
    director().getActionManager()->pauseTarget(this);
    director().getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    director().getScheduler()->resumeTarget(this);
    director().getActionManager()->resumeTarget(this);
    director().getEventDispatcher()->resumeEventListenersForTarget(this);
}

Action* Node::runAction(Action* action)
{
    // An action given to a node that is not running is added paused; the resume in onEnter sets it
    // going. The schedule methods pass the same flag.
    director().getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions()
{
    director().getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    director().getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    director().getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return director().getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return director().getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::update(float /*dt*/) {}

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    director().getScheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate()
{
    director().getScheduler()->unscheduleUpdate(this);
}

bool Node::isScheduled(const ScheduleKey& key) const
{
    return director().getScheduler()->isScheduled(key, this);
}

void Node::scheduleEntry(std::function<void(float)> callback, const ScheduleKey& key, float interval,
                         unsigned calls, float delay)
{
    director().getScheduler()->schedule(std::move(callback), this, key, interval, calls, delay, !running_);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key)
{
    scheduleEntry(std::move(callback), ScheduleKey::of(key), 0.0f, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key)
{
    // The interval is passed as the delay too, so an interval of 2 also asks for a wait of 2
    // before the first call.
    scheduleEntry(std::move(callback), ScheduleKey::of(key), interval, Scheduler::REPEAT_FOREVER, interval);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned calls, float delay,
                    const std::string& key)
{
    scheduleEntry(std::move(callback), ScheduleKey::of(key), interval, calls, delay);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    scheduleEntry(std::move(callback), ScheduleKey::of(key), 0.0f, 1, delay);
}

void Node::unschedule(const ScheduleKey& key)
{
    director().getScheduler()->unschedule(key, this);
}

void Node::unscheduleAll()
{
    director().getScheduler()->unscheduleAllForTarget(this);
}

// Rebuilds the matrix on demand, so several setter calls in a row cost one computation. The cache
// is written from a const method, so even const calls on one node must not run in parallel.
Mat4 Node::getNodeToParentTransform() const
{
    if (!transformDirty_) {
        return transform_;
    }
    const Vec2 anchor = getAnchorPointInPoints();
    // position_ is normally where the anchor point lands in the parent. With the flag set, it
    // places the lower left corner of an unrotated, unscaled node: position (100, 50) and anchor
    // point (20, 10) give origin (120, 60).
    const Vec2 origin = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
    const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    // R·S with a clockwise rotation in a y-up space: x' = c·sx·x + s·sy·y, y' = −s·sx·x + c·sy·y.
    const float a = c * scaleX_;
    // At 90 degrees c is 0 and s is 1, so at scale 1 the point (1, 0) maps to (0, -1), a quarter
    // turn clockwise.
    const float b = -s * scaleX_;
    const float cc = s * scaleY_;
    const float d = c * scaleY_;
    if (orbit_.zAngle == 0.0f && orbit_.xAngle == 0.0f) {
        // The translation keeps the anchor on origin whatever the rotation and scale. With scale
        // 2, no rotation, origin (100, 50) and anchor point (20, 10) it is (100 - 40, 50 - 20) =
        // (60, 30).
        transform_ = Mat4::affine(a, b, cc, d, origin.x - (a * anchor.x + cc * anchor.y),
                                  origin.y - (b * anchor.x + d * anchor.y));
    } else {
        // Turned in 3D about the anchor: first by the z angle about the vertical axis, then by the x angle.
        transform_ = Mat4::translation(origin.x, origin.y) * Mat4::affine(a, b, cc, d, 0.0f, 0.0f) *
                     Mat4::rotationX(orbit_.xAngle) * Mat4::rotationY(orbit_.zAngle) *
                     Mat4::translation(-anchor.x, -anchor.y);
    }
    transformDirty_ = false;
    return transform_;
}

// Multiplies on the left while climbing, so a point passes through this node's matrix first and
// the root's last. It does not use modelViewTransform_, so changes made since the last visit are
// included.
Mat4 Node::getNodeToWorldTransform() const
{
    Mat4 transform = getNodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        transform = ancestor->getNodeToParentTransform() * transform;
    }
    return transform;
}

std::optional<Vec2> Node::tryConvertToNodeSpace(const Vec2& worldPoint) const
{
    const std::optional<Mat4> inverse = getNodeToWorldTransform().inverse2D();
    if (!inverse) {
        return std::nullopt;
    }
    return inverse->transformPoint(worldPoint);
}

// Turns a missing inverse into NaN coordinates. Ordered comparisons with NaN are false, so a
// bounds test written with < or >= does not hit such a node.
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    return tryConvertToNodeSpace(worldPoint).value_or(Vec2(nan, nan));
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

// Measures from the anchor point: with anchor point (20, 10) the local point (25, 10) becomes (5,
// 0). convertToWorldSpaceAR adds the same offset back before transforming.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

// The box lies in the parent's coordinates and leaves out the children. Rotation or a negative
// scale can make a different corner the extreme, so four are transformed: a 40 by 20 node turned
// by 90 degrees gives a 20 by 40 box.
Rect Node::getBoundingBox() const
{
    const Mat4 transform = getNodeToParentTransform();
    const Vec2 corners[4] = {
        transform.transformPoint({0.0f, 0.0f}),
        transform.transformPoint({contentSize_.width, 0.0f}),
        transform.transformPoint({contentSize_.width, contentSize_.height}),
        transform.transformPoint({0.0f, contentSize_.height}),
    };
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Recomposes the matrix when this node or something above it changed, and passes the dirty bit on
// so that the children recompose too. transformUpdated_ is separate from transformDirty_ because
// getNodeToParentTransform may refresh its cache between visits, and the change must still reach
// the next visit.
std::uint32_t Node::processParentFlags(const Mat4& parentTransform, std::uint32_t parentFlags)
{
    std::uint32_t flags = parentFlags;
    if (transformUpdated_ || (parentFlags & FLAGS_TRANSFORM_DIRTY) != 0) {
        modelViewTransform_ = parentTransform * getNodeToParentTransform();
        flags |= FLAGS_TRANSFORM_DIRTY;
        transformUpdated_ = false;
    }
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!visible_) {
        return;
    }
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    std::size_t i = 0;
    // The list is sorted, so the first child with z 0 or more ends this loop, and i carries over
    // to the loop after draw. With z values -1, 0, 3 the order is child -1, this node, child 0,
    // child 3.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, modelViewTransform_, flags);
    }
    draw(renderer, modelViewTransform_, flags);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, modelViewTransform_, flags);
    }
}

void Node::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, std::uint32_t /*flags*/) {}

}  // namespace engine
