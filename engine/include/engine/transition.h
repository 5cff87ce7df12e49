// Scene transitions: the fade, which draws the outgoing scene under a rising colour, then the incoming one as
// the colour falls back.
#pragma once

#include "engine/color.h"
#include "engine/layer_color.h"
#include "engine/scene.h"

namespace engine {


class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* incoming);

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }

    void update(float dt) override;

private:
    friend class Director;
    // The outgoing scene keeps running under the transition until it is finished.
    void start(Scene* outgoing);
    // Hands the outgoing scene (null when none) back to the director, with the reference held on it.
    Retained<Scene> takeOutScene();

    Retained<Scene> inScene_;
    Retained<Scene> outScene_;
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    bool finishRequested_ = false;
};

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    bool init(float duration, Scene* scene, const Color3B& color);

    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    // The colour's opacity now: rising from 0 to 255 over the first half, falling back over the second.
    std::uint8_t getCurtainOpacity() const;

private:
    Retained<LayerColor> curtain_;
};

}  // namespace engine
