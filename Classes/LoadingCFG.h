// LoadingCFG: the start-up scene's layer, the first scene the application runs.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

class LoadingCFG : public engine::Layer {
public:
    // A scene holding a transparent 960 x 640 colour layer at the layout offsets, which holds the layer.
    static engine::Scene* scene();
    static LoadingCFG* create();
};
