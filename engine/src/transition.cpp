#include "engine/transition.h"

#include "engine/director.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "frame_tick.h"

#include <algorithm>

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* incoming)
{
    if (incoming == nullptr) {
        log("TransitionScene: the incoming scene is null");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    duration_ = std::max(0.0f, duration);
    inScene_.reset(incoming);
    return true;
}

void TransitionScene::start(Scene* outgoing)
{
    outScene_.reset(outgoing);
    elapsed_ = 0.0;
    finishRequested_ = false;
    scheduleUpdate();
}

Retained<Scene> TransitionScene::takeOutScene()
{
    return std::move(outScene_);
}

void TransitionScene::update(float dt)
{
    elapsed_ += dt;
    // The tolerance lets a sum of frame steps that falls just short of the duration count as
    // complete.
    if (!finishRequested_ && elapsed_ >= duration_ - detail::kDeadlineTolerance) {
        finishRequested_ = true;
        Director::getInstance()->finishTransition(this);
    }
}

TransitionFade* TransitionFade::create(float duration, Scene* scene)
{
    return createWithInit<TransitionFade>(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    return createWithInit<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color)
{
    if (!initWithDuration(duration, scene)) {
        return false;
    }
    curtain_.reset(LayerColor::create(Color4B(color, 0)));
    return curtain_ != nullptr;
}

// Rises to 255 at half time and falls back. With a duration of 2 s, 0.5 s gives 127, 1 s gives 255
// and 1.5 s gives 127; a late frame is clamped to 0.
std::uint8_t TransitionFade::getCurtainOpacity() const
{
    const double half = getDuration() / 2.0;
    if (half <= 0.0) {
        return 0;
    }
    const double elapsed = getElapsed();
    const double level = elapsed < half ? elapsed / half : 1.0 - (elapsed - half) / half;
    return static_cast<std::uint8_t>(255.0 * std::clamp(level, 0.0, 1.0));
}

void TransitionFade::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!isVisible()) {
        return;
    }
    // The scenes swap at half time, when the curtain is opaque and hides the change.
    const bool firstHalf = getElapsed() < getDuration() / 2.0;
    if (Scene* shown = firstHalf ? getOutScene() : getInScene()) {
        shown->visit(renderer, parentTransform, parentFlags);
    }
    curtain_->setOpacity(getCurtainOpacity());
    curtain_->visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
