// Vertex colours with premultiplied alpha, the form the renderer's blending expects.
#pragma once

#include "render_gl/gl_renderer.h"

#include "engine/color.h"

#include <algorithm>
#include <cmath>

namespace render_gl {

inline std::uint8_t toByte(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

inline std::uint8_t scaleByte(std::uint8_t value, std::uint8_t factor)
{
    return static_cast<std::uint8_t>((value * factor + 127) / 255);
}

// Every fragment the renderer makes is premultiplied: textures hold premultiplied pixels, so the tint is
// premultiplied too, and opacity fades colour and alpha alike.
inline void setPremultiplied(Vertex& vertex, const engine::Color4B& color)
{
    vertex.r = scaleByte(color.r, color.a);
    vertex.g = scaleByte(color.g, color.a);
    vertex.b = scaleByte(color.b, color.a);
    vertex.a = color.a;
}

}  // namespace render_gl
