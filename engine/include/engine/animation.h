// An animation: a list of sprite frames shown one after another, each for the same delay.
#pragma once

#include "engine/ref.h"
#include "engine/sprite_frame.h"

#include <string>
#include <vector>

namespace engine {

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame);

    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerFrame);

    // A null frame is a logged no-op.
    void addSpriteFrame(SpriteFrame* frame);
    // The frame of that name in the frame cache; a missing name is logged and skipped.
    void addSpriteFrameWithName(const std::string& frameName);
    const std::vector<Retained<SpriteFrame>>& getFrames() const { return frames_; }

    // Seconds each frame shows; never negative.
    void setDelayPerUnit(float delay);
    float getDelayPerUnit() const { return delayPerFrame_; }
    float getDuration() const { return delayPerFrame_ * static_cast<float>(frames_.size()); }

    // Whether an animate action puts the sprite's frame of its start back when it stops. Off by default.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    std::vector<Retained<SpriteFrame>> frames_;
    float delayPerFrame_ = 0.0f;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
