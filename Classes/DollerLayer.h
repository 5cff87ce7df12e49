// DollerLayer: the money rain, 120 coins falling from above the layout to below it, optionally with a shake
// of the whole running scene.
#pragma once

#include "engine/layer.h"
#include "engine/sprite_batch_node.h"

class DollerLayer : public engine::Layer {
public:
    // The rain starts at once; its coins, and the shake when asked for, wait delay seconds.
    static DollerLayer* create(bool withShake, float startDelay);

    bool init() override;
    // Starts the coins and the shake.
    void drop();

private:
    // A child of the layer, kept by the scene graph; each coin leaves it once it has landed.
    engine::SpriteBatchNode* coinBatch = nullptr;
    float delay = 0.0f;
    bool shake = false;
};
