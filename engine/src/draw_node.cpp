/*
 * A node that collects line segments and submits them as one render command per draw. Segments
 * stay until clear is called, so they need not be added again each frame; an empty list submits
 * nothing.
 */
#include "engine/draw_node.h"

#include "engine/renderer.h"

namespace engine {

DrawNode* DrawNode::create()
{
    return createWithInit<DrawNode>();
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
    segments_.push_back({from, to, radius, color});
}

void DrawNode::clear()
{
    segments_.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, std::uint32_t /*flags*/)
{
    if (segments_.empty()) {
        return;
    }
    SegmentsCommand command;
    command.globalZ = getGlobalZOrder();
    command.transform = transform;
    command.segments = segments_;
    command.opacity = getDisplayedOpacity();
    command.blend = blend_;
    renderer->addCommand(command);
}

}  // namespace engine
