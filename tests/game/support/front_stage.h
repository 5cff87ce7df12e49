// The stage of the front-end tests (start-up, loading scenes, lobby): the real scenes run on a 960 x 640
// screen with the stand-in resources, frames of 1/64 s, and helpers to find what a scene holds.
#pragma once

#include "game/support/node_search.h"
#include "game/support/ui_stage.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"
#include "engine/transition.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class FrontStage : public UiStage, protected NodeSearch {
protected:
    // Frames of 1/64 s, so that the scenes' times fall on exact frames.
    static constexpr float kDt = 1.0f / 64.0f;

    void SetUp() override;

    // Replaces the running scene and runs the frame in which the new one enters.
    static void enter(engine::Scene* scene);
    static void stepSeconds(double seconds);
    // Steps until the condition holds (checked before each frame), within limit seconds of game time; the
    // game seconds it took, or -1.
    static double secondsUntil(const std::function<bool()>& condition, double limit);
    // While an engine worker's answer (a texture, an HTTP response) is pending, each frame first waits for
    // the worker's hand-over, in real time up to the limit; false when an answer did not come in time.
    static bool awaitWorker(const std::function<bool()>& pending,
                            std::chrono::milliseconds limit = std::chrono::seconds(20));

    // The layer of type T that a scene of the standard shape holds; through a transition, the layer of the
    // incoming scene. Null when there is none.
    template <class T>
    static T* layerIn(engine::Scene* scene)
    {
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
            scene = transition->getInScene();
        }
        if (scene == nullptr || scene->getChildrenCount() != 1 || scene->getChildren()[0]->getChildrenCount() == 0) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->getChildren()[0]->getChildren()[0]);
    }
    template <class T>
    static T* running()
    {
        return layerIn<T>(engine::headless::runningScene());
    }

    // Log lines that tell of a missing or unreadable resource.
    std::vector<std::string> resourceErrors() const;
};

}  // namespace testsupport
