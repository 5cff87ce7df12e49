// The scene-graph node: transform, children, enter/exit, actions, schedules, colour and drawing.
#pragma once

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/mat4.h"
#include "engine/ref.h"
#include "engine/scheduler.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

// The 3D turn an orbit-camera action gives a node; drawn only.
struct OrbitState {
    float radius = 1.0f;
    float zAngle = 0.0f;
    float xAngle = 0.0f;

    constexpr bool operator==(const OrbitState& other) const
    {
        return radius == other.radius && zAngle == other.zAngle && xAngle == other.xAngle;
    }
};

class Node : public Ref {
public:
    // Visit flags: the parent's world transform changed since the last visit; it has a depth part (an
    // orbit state up the chain), so products must be taken in full.
    static constexpr std::uint32_t FLAGS_TRANSFORM_DIRTY = 1u;
    static constexpr std::uint32_t FLAGS_TRANSFORM_3D = 2u;
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    Node();
    ~Node() override;

    virtual bool init();

    // Geometry. A point p of the node maps into its parent as position + R·S·(p − a), a = anchor × content
    // size; a node that ignores its anchor for position (layers, scenes) maps it to position + a + R·S·(p − a).
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    // A uniform scale sets both axes.
    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setOrbitState(const OrbitState& orbit);
    const OrbitState& getOrbitState() const { return orbit_; }

    // An invisible subtree is not drawn but still updates.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Own opacity and colour; cascading to the subtree is off unless enabled on this node.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // What the node draws with: its own values, combined with a cascading parent's displayed values.
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_.get(); }

    // Children, by local z, then order of addition. The shorter forms keep the child's own z and tag; an
    // override of the full form (with `using Node::addChild;`) sees every addition.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int localZOrder);

    // Removal cleans up unless told otherwise; the removed node is released through the pool, so it lives
    // until the end of the frame.
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Enter and exit. The base onEnter enters the children, then marks the node running and resumes its
    // actions, schedules and node-tied listeners; the base onExit pauses them, clears the flag, then exits
    // the children.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // Stops the subtree's actions, removes its schedules and its node-tied listeners.
    virtual void cleanup();

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Schedules. A node that is not running keeps its entries paused until it enters.
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();

    // The first call comes after one interval.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0.0f)
    {
        schedule(method, interval, Scheduler::REPEAT_FOREVER, interval);
    }
    template <class T>
    void schedule(void (T::*method)(float), float interval, unsigned calls, float delay)
    {
        T* self = static_cast<T*>(this);
        scheduleEntry([self, method](float dt) { (self->*method)(dt); }, ScheduleKey::of(method), interval, calls,
                      delay);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay)
    {
        T* self = static_cast<T*>(this);
        scheduleEntry([self, method](float dt) { (self->*method)(dt); }, ScheduleKey::of(method), 0.0f, 1, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float))
    {
        unschedule(ScheduleKey::of(method));
    }
    bool isScheduled(const ScheduleKey& key) const;

    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned calls, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key) { unschedule(ScheduleKey::of(key)); }
    void unschedule(const ScheduleKey& key);
    // Removes the per-frame update, the repeating entries and the pending one-shots; actions stay.
    void unscheduleAll();

    // Space conversions. A singular transform up the chain (a zero scale) contains no point: conversion into
    // the node's space fails (empty, or a NaN point from the plain form, which no rect contains).
    Mat4 getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    std::optional<Vec2> tryConvertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The rect (0, 0, content size) in the parent's space, axis aligned.
    Rect getBoundingBox() const;

    // Drawing: an invisible node returns at once; otherwise the world transform is composed, the negative-z
    // children are visited, draw() queues the node's own commands, then the other children are visited.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags);

protected:
    // Pause and resume of the node's actions, schedules and node-tied listeners (enter and exit).
    void pause();
    void resume();
    // Composes the world transform for this visit; returns the flags for the children.
    std::uint32_t processParentFlags(const Mat4& parentTransform, std::uint32_t parentFlags);
    void markTransformDirty()
    {
        transformDirty_ = true;
        transformUpdated_ = true;
    }

private:
    void scheduleEntry(std::function<void(float)> callback, const ScheduleKey& key, float interval, unsigned calls,
                       float delay);
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    bool isAncestorOrSelf(const Node* node) const;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    OrbitState orbit_;
    bool ignoreAnchorPointForPosition_ = false;

    mutable Mat4 transform_;
    mutable bool transformDirty_ = true;
    bool transformUpdated_ = true;
    Mat4 modelViewTransform_;

    bool visible_ = true;
    bool running_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    int tag_ = INVALID_TAG;
    Retained<Ref> userObject_;

    // One reference per child, taken when it is added and handed to the pool when it is removed. Plain
    // pointers: getChildren() hands out this very list, and every visit and hit test walks it.
    std::vector<Node*> children_;
    Node* parent_ = nullptr;
};

}  // namespace engine
