/*
 * Changes a node property over a duration. In general init() stores the goal or the offset,
 * startWithTarget() reads the node's current value, and update() computes the new value from that
 * start and the fraction t. Since nothing builds on the previous update, rounding errors do not
 * add up, but changes made to the same property by others in between are overwritten. Under easing
 * t may leave the range 0 to 1.
 */
#include "engine/actions_interval.h"

#include "engine/log.h"

#include <cmath>

namespace engine {

namespace {

// Exactly the end value at t = 1; an eased t beyond 1 (or below 0) carries the value past its ends.
Vec2 lerp(const Vec2& from, const Vec2& to, float t)
{
    return t == 1.0f ? to : from + (to - from) * t;
}

float lerp(float from, float to, float t)
{
    // Adding the difference back to from can miss to by a rounding error, hence the separate case
    // for 1.
    return t == 1.0f ? to : from + (to - from) * t;
}

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t)
{
    // Computed in float so that a falling value works and an overshoot can be clamped, as
    // converting an out-of-range float to a byte is undefined. Fractions are cut off: 0 to 255 at
    // t = 0.5 gives 127.
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::fmin(255.0f, std::fmax(0.0f, value)));
}

}  // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createWithInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at each start and not at creation, so the same action can run again from wherever the
    // node is by then.
    start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    target_->setPosition(lerp(start_, end_, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createWithInit<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t)
{
    // The offset counts from the start position, so running the action twice moves the node by
    // delta_ twice.
    target_->setPosition(start_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return createWithInit<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t)
{
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

RotateTo* RotateTo::create(float duration, float degrees)
{
    return createWithInit<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees)
{
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Drops full turns but keeps the sign: 370 becomes 10 and -370 becomes -10.
    start_ = std::fmod(target->getRotation(), 360.0f);
    // The remainder lies between -180 and 180, which selects the shorter way round. From 350 to 10
    // the difference of -340 becomes 20, so the node turns on to 370 and not back through 180.
    delta_ = static_cast<float>(std::remainder(static_cast<double>(end_) - start_, 360.0));
}

void RotateTo::update(float t)
{
    target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    return createWithInit<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees)
{
    delta_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The angle is not reduced here as in RotateTo, so a delta of 720 really makes two turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t)
{
    target_->setRotation(start_ + delta_ * t);
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    return createWithInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity)
{
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration)
{
    // Passes 255 as the opacity to reach; the explicit byte type matches the parameter of
    // FadeTo::init().
    return createWithInit<FadeIn>(duration, std::uint8_t{255});
}

FadeOut* FadeOut::create(float duration)
{
    return createWithInit<FadeOut>(duration, std::uint8_t{0});
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return createWithInit<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return createWithInit<TintTo>(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color)
{
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t)
{
    // Each channel is mixed and clamped on its own.
    target_->setColor(
        Color3B(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return createWithInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps)
{
    end_ = position;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t)
{
    // Lands on the exact end position, without the rounding of the sum below.
    if (t == 1.0f) {
        target_->setPosition(end_);
        return;
    }
    const Vec2 delta = end_ - start_;
    const float phase = static_cast<float>(jumps_) * t;
    // The position within the current jump, from 0 up to 1. The term 4 * f * (1 - f) is 0 at
    // take-off and 1 at f = 0.5: with two jumps, t = 0.25 gives phase 0.5, the full height_ of the
    // first jump. The floor keeps f in this range for a negative t as well.
    const float f = phase - std::floor(phase);
    target_->setPosition(start_ + Vec2(delta.x * t, delta.y * t + 4.0f * height_ * f * (1.0f - f)));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    return createWithInit<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config)
{
    config_ = config;
    return initWithDuration(duration);
}

void BezierTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierTo::update(float t)
{
    // The four cubic Bezier weights add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. At t =
    // 1 only the end position counts. The points of config_ are used as positions, not as offsets
    // from start_.
    const float u = 1.0f - t;
    const float a = u * u * u;
    const float b = 3.0f * u * u * t;
    const float c = 3.0f * u * t * t;
    const float d = t * t * t;
    target_->setPosition(start_ * a + config_.controlPoint1 * b + config_.controlPoint2 * c +
                         config_.endPosition * d);
}

ProgressTo* ProgressTo::create(float duration, float percentage)
{
    return createWithInit<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage)
{
    end_ = percentage;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Looked up at each start, so a rerun on another node does not keep the old pointer. On a node
    // of the wrong kind the action still takes its full duration but changes nothing.
    progress_ = dynamic_cast<ProgressTarget*>(target);
    if (progress_ == nullptr) {
        log("ProgressTo: the target is not a progress timer");
        return;
    }
    start_ = progress_->getPercentage();
}

void ProgressTo::update(float t)
{
    if (progress_ != nullptr) {
        progress_->setPercentage(lerp(start_, end_, t));
    }
}

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX)
{
    return createWithInit<OrbitCamera>(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
}

bool OrbitCamera::init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                       float angleX, float deltaAngleX)
{
    // The start comes from the arguments and not from the node, so the first update may make the
    // view jump. The arguments alternate between start and delta, while both fields are filled in
    // the order radius, Z angle, X angle.
    start_ = {radius, angleZ, angleX};
    delta_ = {deltaRadius, deltaAngleZ, deltaAngleX};
    return initWithDuration(duration);
}

void OrbitCamera::update(float t)
{
    target_->setOrbitState({start_.radius + delta_.radius * t, start_.zAngle + delta_.zAngle * t,
                            start_.xAngle + delta_.xAngle * t});
}

DelayTime* DelayTime::create(float duration)
{
    // Needs just a duration; inside a Sequence it pushes back the start of the elements after it.
    return createWithInit<DelayTime>(duration);
}

}  // namespace engine
