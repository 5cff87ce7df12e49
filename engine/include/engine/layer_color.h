// A colour layer: a layer that draws a solid rect of its colour and opacity over its content size.
#pragma once

#include "engine/color.h"
#include "engine/layer.h"
#include "engine/render_command.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Transparent black over the design size.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
