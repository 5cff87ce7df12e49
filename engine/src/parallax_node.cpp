/*
 * Moves its children by a fraction of its own position, so that layers scroll at different speeds.
 * Adding a child with a ratio and an offset records a placement, and visit() computes the
 * positions from these just before the base class visits the subtree, overwriting positions set
 * elsewhere.
 */
#include "engine/parallax_node.h"

#include "engine/log.h"

#include <algorithm>

namespace engine {

ParallaxNode* ParallaxNode::create()
{
    return createWithInit<ParallaxNode>();
}

void ParallaxNode::addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset)
{
    // The base call logs a null child or one that has a parent already.
    const bool placeable = child != nullptr && child->getParent() == nullptr;
    Node::addChild(child, localZOrder, child != nullptr ? child->getTag() : INVALID_TAG);
    if (placeable && child->getParent() == this) {
        placements_.push_back({child, ratio, offset});
    }
}

void ParallaxNode::addChild(Node* /*child*/, int /*localZOrder*/, int /*tag*/)
{
    log("ParallaxNode::addChild: a child needs a ratio and an offset");
}

void ParallaxNode::removeChild(Node* child, bool cleanup)
{
    // Placements hold plain pointers, so the entry goes before the base call gives up the child's
    // reference.
    std::erase_if(placements_, [child](const Placement& placement) { return placement.child == child; });
    Node::removeChild(child, cleanup);
}

// Adds up positions only; scale and rotation of the ancestors are not considered.
Vec2 ParallaxNode::absolutePosition() const
{
    Vec2 absolute = getPosition();
    for (const Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        absolute += ancestor->getPosition();
    }
    return absolute;
}

void ParallaxNode::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    const Vec2 absolute = absolutePosition();
    for (const Placement& placement : placements_) {
        // At absolute x 100 with ratio 0.5 and offset 20 the child gets -100 + 50 + 20 = -30,
        // which puts it at 70 overall.
        const Vec2 position(-absolute.x + absolute.x * placement.ratio.x + placement.offset.x,
                            -absolute.y + absolute.y * placement.ratio.y + placement.offset.y);
        if (placement.child->getPosition() != position) {
            placement.child->setPosition(position);
        }
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
