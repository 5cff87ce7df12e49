// The shapes every scene and full-screen overlay share: a scene holds a transparent 960 x 640 colour layer
// at the layout offsets, which holds the scene's own layer; a screen cover is a colour layer of the whole
// design area placed so that it covers the screen around that layout.
#pragma once

#include "engine/color.h"
#include "engine/layer_color.h"
#include "engine/scene.h"

#include <utility>

// The scene holding layer in the standard shape; null (and nothing made) when layer is null.
engine::Scene* wrapInScene(engine::Node* layer);

// The scene of a layer made by L::create(args...).
template <class L, class... Args>
engine::Scene* sceneOf(Args&&... args)
{
    return wrapInScene(L::create(std::forward<Args>(args)...));
}

// A colour layer as large as the design area at (-offsetX, -offsetY) of the layout.
engine::LayerColor* createScreenCover(const engine::Color4B& color);
