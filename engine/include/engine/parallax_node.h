// A node whose children follow its absolute position by their own ratio (scrolling backgrounds).
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

#include <vector>

namespace engine {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    // Every child needs a ratio and an offset; adding one without them is a logged no-op.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset);
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    // In every visit, with A the node's absolute position (its own position plus every ancestor's, scales
    // ignored), each child is placed at −A + A·ratio + offset, so that it shows at A·ratio + offset.
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;

private:
    struct Placement {
        Node* child = nullptr;
        Vec2 ratio;
        Vec2 offset;
    };

    Vec2 absolutePosition() const;

    std::vector<Placement> placements_;
};

}  // namespace engine
