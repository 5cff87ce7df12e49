// CCLayerParaDelegate: what a parallax scroller shows; it adds the background and the selectable items.
#pragma once

namespace engine {
class Layer;
class ParallaxNode;
}  // namespace engine

class CCLayerParaDelegate {
public:
    // Adds the background to node, moving with the horizontal ratio bgFactor.
    virtual void addBgs(engine::ParallaxNode* node, float bgFactor) = 0;
    // Adds the selectable items to layer, which moves one to one with the scroll.
    virtual void addSels(engine::Layer* layer) = 0;

protected:
    ~CCLayerParaDelegate() = default;
};
