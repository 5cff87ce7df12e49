#include "engine/animate.h"

#include "engine/log.h"
#include "engine/sprite.h"

#include "frame_tick.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    return createWithInit<Animate>(animation);
}

bool Animate::init(Animation* animation)
{
    if (animation == nullptr) {
        log("Animate: no animation");
        return false;
    }
    animation_.reset(animation);
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    shownIndex_ = -1;
    if (sprite_ == nullptr) {
        log("Animate: the target is not a sprite");
        return;
    }
    originalFrame_.reset(animation_->getRestoreOriginalFrame() ? sprite_->getSpriteFrame() : nullptr);
}

void Animate::update(float t)
{
    const auto& frames = animation_->getFrames();
    if (sprite_ == nullptr || frames.empty()) {
        return;
    }
    const long count = static_cast<long>(frames.size());
    long index = count - 1;
    const float delay = animation_->getDelayPerUnit();
    if (t < 1.0f && delay > 0.0f) {
        // Frame boundaries are deadlines like any other: reached within the frame loop's tolerance.
        const double seconds = static_cast<double>(t) * static_cast<double>(getDuration());
        index = std::clamp(static_cast<long>(std::floor((seconds + detail::kDeadlineTolerance) / delay)), 0L,
                           count - 1);
    }
    if (index != shownIndex_) {
        shownIndex_ = index;
        sprite_->setSpriteFrame(frames[static_cast<std::size_t>(index)].get());
    }
}

void Animate::stop()
{
    if (sprite_ != nullptr && originalFrame_ != nullptr) {
        sprite_->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
