/*
 * Records the target's position when the action starts, places the target at a random offset from
 * it on each update, and restores it on stop. Anything else that moves the target meanwhile is
 * overwritten.
 */
#include "utils/comp/CCShake.h"

#include "engine/node.h"

#include <cstdlib>

namespace {

// lrand48 draws from 0 to 2^31 - 1.
constexpr double kDrawRange = 2147483648.0;

}  // namespace

CCShake* CCShake::create(float duration, float strength)
{
    return create(duration, strength, strength);
}

CCShake* CCShake::create(float duration, float maxOffsetX, float maxOffsetY)
{
    return engine::createWith<CCShake>(
        [&](CCShake& shake) { return shake.initWithDuration(duration, maxOffsetX, maxOffsetY); });
}

bool CCShake::initWithDuration(float duration, float maxOffsetX, float maxOffsetY)
{
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    strengthX = maxOffsetX;
    strengthY = maxOffsetY;
    return true;
}

void CCShake::startWithTarget(engine::Node* target)
{
    ActionInterval::startWithTarget(target);
    startPosition = target->getPosition();
}

void CCShake::stop()
{
    target_->setPosition(startPosition);
    ActionInterval::stop();
}

void CCShake::update(float /*t*/)
{
    const float x = fgRangeRand(-strengthX, strengthX);
    const float y = fgRangeRand(-strengthY, strengthY);
    // Offsets are taken from the recorded start, not the current position, so they never add up to
    // a drift.
    target_->setPosition(startPosition.x + x, startPosition.y + y);
}

float fgRangeRand(float min, float max)
{
    // For a range of -5 to 5, a draw of 0 gives -5 and a draw of 2^30 gives fraction 0.5, hence 0.
    const double fraction = static_cast<double>(lrand48()) / kDrawRange;
    return static_cast<float>(min + (max - min) * fraction);
}
