// Scene transitions: the fade, which draws the outgoing scene under a rising colour, then the incoming one as
// the colour falls back.
#pragma once

#include "engine/color.h"
#include "engine/scene.h"

namespace engine {

class LayerColor;

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* incoming);

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }

    void update(float dt) override;

private:
    friend class Director;
    // The outgoing scene keeps running under the transition until it is finished.
    void start(Scene* outgoing);
    // Hands the outgoing scene (null when none) back to the director, with the reference held on it.
    Scene* takeOutScene();

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    bool finishRequested_ = false;
};

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    ~TransitionFade() override;
    bool init(float duration, Scene* scene, const Color3B& color);

    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    // The colour's opacity now: rising from 0 to 255 over the first half, falling back over the second.
    std::uint8_t getCurtainOpacity() const;

private:
    LayerColor* curtain_ = nullptr;
};

}  // namespace engine
