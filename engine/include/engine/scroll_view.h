// A view onto a larger container that the player drags, with release inertia and a bounce back into range.
#pragma once

#include "engine/event_listener.h"
#include "engine/geometry.h"
#include "engine/node.h"

#include <cstdint>

namespace engine {

class ScrollView;
class Touch;

// Told about every change of a scroll view's content offset.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    // Scroll views do not zoom; kept so that delegates can state that they ignore it.
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

class ScrollView : public Node {
public:
    enum class Direction { HORIZONTAL, VERTICAL, BOTH };

    // A touch whose distance from its start stays below this, in design points, is a tap.
    static constexpr float TAP_DISTANCE = 7.0f;
    // After a release the offset keeps moving by the last frame's drag, shrinking by this factor each
    // frame, until the step falls below STOP_SPEED points; then it bounces back into range.
    static constexpr float INERTIA_DECAY = 0.95f;
    static constexpr float INERTIA_STOP_SPEED = 1.0f;
    static constexpr double BOUNCE_DURATION = 0.15;

    // A view of the given size over an empty container.
    static ScrollView* create(const Size& viewSize);
    ~ScrollView() override;
    bool initWithViewSize(const Size& viewSize);

    // The view's rect is (0, 0, view size) in the node's space; the node's content size follows it.
    void setViewSize(const Size& viewSize);
    const Size& getViewSize() const { return viewSize_; }

    // The scrolled node: its position is the content offset, its content size the scrolled extent.
    Node* getContainer() const { return container_; }
    void setContainerSize(const Size& size);
    const Size& getContainerSize() const;

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Immediate, without animation: stops any inertia or bounce, and clamps the offset into range.
    void setContentOffset(const Vec2& offset);
    Vec2 getContentOffset() const;
    // The range of the offset at rest: [view size − container size, 0] on each scrolled axis (0 when the
    // container is the smaller one).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // A touch is held and has moved far enough to drag the content.
    bool isDragging() const { return tracking_ && dragging_; }
    // The offset is moving on its own, by inertia or by a bounce.
    bool isScrollAnimating() const { return motion_ != Motion::None; }

    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    // Runs after every change of the offset, before the delegate hears of it.
    virtual void onContentOffsetChanged() {}
    // A touch that began in the view and ended having moved less than TAP_DISTANCE.
    virtual void onTapped(const Touch* /*touch*/) {}

private:
    enum class Motion { None, Inertia, Bounce };

    void registerTouchListener();
    bool handleTouchBegan(Touch* touch);
    void handleTouchMoved(Touch* touch);
    void handleTouchEnded(Touch* touch);
    void handleTouchCancelled(Touch* touch);
    void finishTouch();
    bool isShown() const;
    Vec2 scrollAxes(const Vec2& delta) const;
    Vec2 clampedOffset(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);
    void startBounceIfOutOfRange();
    void stepInertia();
    void stepBounce(float dt);

    Size viewSize_;
    Node* container_ = nullptr;
    Direction direction_ = Direction::HORIZONTAL;
    ScrollViewDelegate* delegate_ = nullptr;
    Retained<EventListenerTouchOneByOne> listener_;

    // The touch being followed.
    bool tracking_ = false;
    int touchId_ = 0;
    bool dragging_ = false;
    Vec2 touchStartInView_;
    Vec2 offsetAtTouchStart_;
    // What the drag moved the offset by since the last frame, and in the frame before.
    Vec2 dragSinceFrame_;
    bool movedSinceFrame_ = false;
    Vec2 lastFrameDrag_;

    Motion motion_ = Motion::None;
    Vec2 velocity_;
    Vec2 bounceFrom_;
    double bounceElapsed_ = 0.0;
};

}  // namespace engine
