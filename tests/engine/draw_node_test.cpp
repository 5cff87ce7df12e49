/*
 * Checks that a draw node stores its segments and hands them to the headless renderer. The first
 * test works on the node alone, the second puts it under a moved and scaled parent and steps
 * frames, reading back what the renderer was given. The order matters there: a scene must be
 * running before a step can queue anything.
 */
#include "engine_test_support.h"

#include "engine/draw_node.h"

namespace {

using enginetest::EngineTest;
using engine::Color4F;
using engine::Segment;
using engine::Vec2;
namespace headless = engine::headless;

TEST_F(EngineTest, DrawNodeKeepsItsSegmentsInOrderUntilCleared)
{
    engine::DrawNode* lines = engine::DrawNode::create();
    const Color4F red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color4F pale(0.2f, 0.4f, 0.6f, 0.8f);
    lines->drawSegment({0, 0}, {136, 112}, 3.5f, red);
    lines->drawSegment({136, 112}, {272, 0}, 2.0f, pale);
    EXPECT_EQ(lines->getSegments(),
              (std::vector<Segment>{{{0, 0}, {136, 112}, 3.5f, red}, {{136, 112}, {272, 0}, 2.0f, pale}}));
    lines->clear();
    EXPECT_TRUE(lines->getSegments().empty());
    lines->drawSegment({1, 2}, {3, 4}, 1.0f, red);
    EXPECT_EQ(lines->getSegments(), (std::vector<Segment>{{{1, 2}, {3, 4}, 1.0f, red}}));
}

TEST_F(EngineTest, DrawNodeQueuesItsSegmentsWithItsWorldTransformEachFrame)
{
    engine::Scene* scene = startScene();
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 20);
    parent->setScale(2.0f);
    engine::DrawNode* lines = engine::DrawNode::create();
    lines->setPosition(10, 5);
    lines->setOpacity(128);
    parent->addChild(lines);
    scene->addChild(parent);

    headless::step();
    EXPECT_TRUE(headless::renderer().segments().empty()) << "nothing drawn yet, nothing queued";

    lines->drawSegment({0, 0}, {50, 0}, 4.0f, Color4F::WHITE);
    // Two frames with one entry each show that the queue is rebuilt per frame and that drawing
    // does not use up the node's segments.
    for (int frame = 0; frame < 2; ++frame) {
        headless::step();
        const auto& drawn = headless::renderer().segments();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].segments, lines->getSegments());
        EXPECT_EQ(drawn[0].opacity, 128);
        // Child first, then parent: (50, 0) + (10, 5) = (60, 5), times 2 = (120, 10), plus (100,
        // 20) = (220, 30).
        EXPECT_EQ(drawn[0].transform.transformPoint({50, 0}), Vec2(220, 30));
    }

    lines->clear();
    headless::step();
    EXPECT_TRUE(headless::renderer().segments().empty());
}

}  // namespace
