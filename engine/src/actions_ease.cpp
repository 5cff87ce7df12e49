#include "engine/actions_ease.h"

#include "engine/log.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace easing {

namespace {

// Every curve maps the ends exactly, whatever its formula gives there.
template <class Curve>
float pinned(float t, Curve curve)
{
    // Needed because exponentialIn, for one, would give 2^-10, about 0.001, at 0. An exact 1 also
    // matters to inner actions that test for it to finish.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return curve(t);
}

float bounceOut(float u)
{
    if (u < 1.0f / 2.75f) {
        return 7.5625f * u * u;
    }
    float c = 0.0f;
    float k = 0.0f;
    if (u < 2.0f / 2.75f) {
        c = 1.5f / 2.75f;
        k = 0.75f;
    } else if (u < 2.5f / 2.75f) {
        c = 2.25f / 2.75f;
        k = 0.9375f;
    } else {
        c = 2.625f / 2.75f;
        k = 0.984375f;
    }
    u -= c;
    return 7.5625f * u * u + k;
}

}  // namespace

float exponentialIn(float t)
{
    return pinned(t, [](float x) { return std::pow(2.0f, 10.0f * (x - 1.0f)); });
}

float exponentialInOut(float t)
{
    return pinned(t, [](float x) {
        // The halves mirror each other and meet at 0.5: 0.25 gives 0.015625 and 0.75 gives
        // 0.984375.
        if (x < 0.5f) {
            return 0.5f * std::pow(2.0f, 10.0f * (2.0f * x - 1.0f));
        }
        return 1.0f - 0.5f * std::pow(2.0f, -10.0f * (2.0f * x - 1.0f));
    });
}

float sineOut(float t)
{
    return pinned(t, [](float x) { return std::sin(x * std::numbers::pi_v<float> / 2.0f); });
}

float backInOut(float t)
{
    return pinned(t, [](float x) {
        // Sets how far the curve overshoots: x = 0.25 gives about -0.1 and x = 0.75 about 1.1.
        const float s = 1.70158f * 1.525f;
        float u = 2.0f * x;
        if (u < 1.0f) {
            return 0.5f * u * u * ((s + 1.0f) * u - s);
        }
        u -= 2.0f;
        return 0.5f * u * u * ((s + 1.0f) * u + s) + 1.0f;
    });
}

float bounceInOut(float t)
{
    return pinned(t, [](float x) {
        // The first half is bounceOut run backwards and flipped, the second runs it forwards, each
        // at half height.
        if (x < 0.5f) {
            return 0.5f * (1.0f - bounceOut(1.0f - 2.0f * x));
        }
        return 0.5f * bounceOut(2.0f * x - 1.0f) + 0.5f;
    });
}

}  // namespace easing

bool ActionEase::init(ActionInterval* action)
{
    if (action == nullptr) {
        log("ActionEase: the action is null");
        return false;
    }
    inner_.reset(action);
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The inner action reads its start values here, so this must come before the first update().
    inner_->startWithTarget(target);
}

void ActionEase::update(float t)
{
    inner_->update(ease(t));
}

void ActionEase::stop()
{
    inner_->stop();
    ActionInterval::stop();
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action)
{
    return createWithInit<EaseExponentialIn>(action);
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action)
{
    return createWithInit<EaseExponentialInOut>(action);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    return createWithInit<EaseSineOut>(action);
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action)
{
    return createWithInit<EaseBackInOut>(action);
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action)
{
    return createWithInit<EaseBounceInOut>(action);
}

}  // namespace engine
