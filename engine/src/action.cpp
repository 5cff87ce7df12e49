/*
 * Turns elapsed time into the fraction 0 to 1 that update() receives; an instant action gets a
 * single 1 per step.
 */
#include "engine/action.h"

#include "frame_tick.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target)
{
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {}

void Action::update(float /*t*/) {}

bool Action::isDone() const
{
    return true;
}

bool ActionInterval::initWithDuration(float duration)
{
    duration_ = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

void ActionInterval::step(float dt)
{
    // The sum is kept apart from duration_, so getElapsed() can exceed it. A zero duration
    // finishes here on the first step and never reaches the division below.
    elapsed_ += dt;
    if (elapsed_ >= duration_ - detail::kDeadlineTolerance) {
        done_ = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::min(1.0, elapsed_ / duration_)));
}

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/)
{
    done_ = true;
    update(1.0f);
}

}  // namespace engine
