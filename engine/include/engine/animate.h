// The animate action: plays an animation on a sprite over the animation's duration.
#pragma once

#include "engine/action.h"
#include "engine/animation.h"

namespace engine {

class Sprite;

// Frame i of n shows from t = i/n (within the frame-loop tolerance), the last one at t = 1. On a node that
// is not a sprite it is a logged no-op.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Puts the original frame back when the animation asks for it.
    void stop() override;

private:
    Retained<Animation> animation_;
    Sprite* sprite_ = nullptr;
    Retained<SpriteFrame> originalFrame_;
    long shownIndex_ = -1;
};

}  // namespace engine
