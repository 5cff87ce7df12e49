#include "engine/animation.h"

#include "engine/log.h"
#include "engine/sprite_frame_cache.h"

#include <algorithm>

namespace engine {

Animation* Animation::create()
{
    return createWithInit<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame)
{
    return createWithInit<Animation>(frames, delayPerFrame);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerFrame)
{
    setDelayPerUnit(delayPerFrame);
    for (SpriteFrame* frame : frames) {
        addSpriteFrame(frame);
    }
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (frame == nullptr) {
        log("Animation: no sprite frame");
        return;
    }
    frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        log("Animation: sprite frame %s not found", frameName.c_str());
        return;
    }
    addSpriteFrame(frame);
}

void Animation::setDelayPerUnit(float delay)
{
    // Negative delays become 0, and so does NaN, because the comparison inside std::max is then
    // false.
    delayPerFrame_ = std::max(0.0f, delay);
}

}  // namespace engine
