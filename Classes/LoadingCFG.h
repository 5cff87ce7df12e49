// LoadingCFG: the start-up scene's layer, the first scene the application runs. Until the start-up is built
// it shows for a moment, touching no player data, and goes on to the lobby scene.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

class LoadingCFG : public engine::Layer {
public:
    // The layer in the standard scene shape.
    static engine::Scene* scene();
    static LoadingCFG* create();

    void onEnter() override;
    void _goOn(float dt);
};
