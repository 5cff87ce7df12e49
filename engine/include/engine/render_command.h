// The draw commands that a visit queues: everything a renderer needs to draw a frame, in world space.
#pragma once

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/mat4.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace engine {

class Texture;

// Blend factors with the values of the GL enumerants, so that a GL renderer passes them through.
enum BlendFactor : std::uint32_t {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_COLOR = 0x0300,
    BLEND_ONE_MINUS_SRC_COLOR = 0x0301,
    BLEND_SRC_ALPHA = 0x0302,
    BLEND_ONE_MINUS_SRC_ALPHA = 0x0303,
    BLEND_DST_ALPHA = 0x0304,
    BLEND_ONE_MINUS_DST_ALPHA = 0x0305,
    BLEND_DST_COLOR = 0x0306,
    BLEND_ONE_MINUS_DST_COLOR = 0x0307,
};

struct BlendFunc {
    std::uint32_t src = BLEND_ONE;
    std::uint32_t dst = BLEND_ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    constexpr bool operator!=(const BlendFunc& other) const { return !(*this == other); }

    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BLEND_ONE, BLEND_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BLEND_ONE, BLEND_ONE};

// Corners run bottom left, bottom right, top right, top left.
using Corners = std::array<Vec2, 4>;
using CornerDepths = std::array<float, 4>;

// One textured quad (a sprite, a batch child). The strings and the texture belong to the node that queued
// the command, which lives at least until the frame's render is over.
struct QuadCommand {
    float globalZ = 0.0f;
    const Texture* texture = nullptr;
    std::string_view textureKey;
    std::string_view frameName;
    Corners corners{};
    // World depth of each corner: 0 unless an orbit state turns the node in 3D.
    CornerDepths depths{};
    // Texture coordinates of each corner: u to the right and v downwards from the image's top left (its rows
    // are stored top first), 0 to 1. The default is the whole image upright; a rotated frame permutes them.
    Corners texCoords{Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
    // The node's colour with its opacity.
    Color4B color;
    BlendFunc blend;
};

struct ColorRectCommand {
    float globalZ = 0.0f;
    Corners corners{};
    CornerDepths depths{};
    Color4B color;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

// A line from one point to another with round ends of the given radius, in the node's own space.
struct Segment {
    Vec2 from;
    Vec2 to;
    float radius = 0.0f;
    Color4F color;

    constexpr bool operator==(const Segment& other) const
    {
        return from == other.from && to == other.to && radius == other.radius && color == other.color;
    }
};

struct SegmentsCommand {
    float globalZ = 0.0f;
    Mat4 transform;
    std::span<const Segment> segments;
    std::uint8_t opacity = 255;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

// One glyph of a label, in the label's own space.
struct GlyphQuad {
    Corners corners{};
    Corners texCoords{};
};

struct LabelCommand {
    float globalZ = 0.0f;
    std::string_view text;
    std::string_view font;
    Mat4 transform;
    const Texture* texture = nullptr;
    std::span<const GlyphQuad> glyphs;
    Color4B color;
    BlendFunc blend;
};

// One live particle, already in world space (particles do not follow their emitter).
struct ParticleQuad {
    Corners corners{};
    Color4B color;
};

struct ParticleBatchCommand {
    float globalZ = 0.0f;
    const Texture* texture = nullptr;
    std::string_view textureKey;
    std::span<const ParticleQuad> particles;
    BlendFunc blend;
};

// A reusable command that runs a function during the render, in queue order. Nodes keep it as a member and
// initialise it in every visit; it may switch the scissor test through the GL facade.
class CustomCommand {
public:
    void init(float globalZ, std::function<void()> function)
    {
        globalZ_ = globalZ;
        function_ = std::move(function);
    }
    float getGlobalZ() const { return globalZ_; }
    void execute() const
    {
        if (function_) {
            function_();
        }
    }

private:
    float globalZ_ = 0.0f;
    std::function<void()> function_;
};

}  // namespace engine
