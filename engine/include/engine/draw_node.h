// A node that draws line segments with round ends (the paylines), kept until cleared.
#pragma once

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/render_command.h"

#include <vector>

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();

    // A line from one point to the other in the node's space, with round ends of the given radius.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void clear();
    // In the order they were drawn.
    const std::vector<Segment>& getSegments() const { return segments_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    std::vector<Segment> segments_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
