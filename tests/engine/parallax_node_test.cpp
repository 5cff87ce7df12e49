/*
 * Checks that a parallax node places its children anew on each visit, from its absolute position
 * a, the sum of its own position and those of its ancestors. A child's position becomes -a + a *
 * ratio + offset, which cancels the node's own movement and puts back a share of it. The fixture
 * hangs the parallax node below two plain nodes so that tests can move the chain, and
 * headless::step triggers the placing.
 */
#include "engine_test_support.h"

#include "engine/parallax_node.h"

namespace {

using enginetest::EngineTest;
using engine::Vec2;
namespace headless = engine::headless;

class ParallaxTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = startScene();
        outer = engine::Node::create();
        inner = engine::Node::create();
        parallax = engine::ParallaxNode::create();
        outer->addChild(inner);
        inner->addChild(parallax);
        scene->addChild(outer);
    }

    engine::Scene* scene = nullptr;
    engine::Node* outer = nullptr;
    engine::Node* inner = nullptr;
    engine::ParallaxNode* parallax = nullptr;
};

// The absolute position adds the positions up the chain and ignores every scale.
TEST_F(ParallaxTest, EachVisitPlacesChildrenByTheAbsolutePositionWithScalesIgnored)
{
    struct Case {
        const char* name;
        Vec2 outerPosition;
        float outerScale;
        Vec2 innerPosition;
        float innerScale;
        Vec2 parallaxPosition;
        float parallaxScale;
    };
    const Case cases[] = {
        {"unscaled chain", {-300, 0}, 1.0f, {40, 10}, 1.0f, {20, 30}, 1.0f},
        {"scaled ancestors", {100, 50}, 2.0f, {-30, 20}, 0.5f, {60, -10}, 1.0f},
        {"scaled parallax node", {0, 0}, 1.0f, {0, 0}, 1.0f, {-500, 7}, 3.0f},
    };
    engine::Node* slow = engine::Node::create();
    engine::Node* tracker = engine::Node::create();
    parallax->addChild(slow, 0, Vec2(0.1074f, 0), Vec2(-103.1f, 320));
    parallax->addChild(tracker, 1, Vec2(1, 0), Vec2::ZERO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outer->setPosition(c.outerPosition);
        outer->setScale(c.outerScale);
        inner->setPosition(c.innerPosition);
        inner->setScale(c.innerScale);
        parallax->setPosition(c.parallaxPosition);
        parallax->setScale(c.parallaxScale);
        headless::step();
        // In the first row a is (-240, 40). slow then stands at x 240 - 25.776 - 103.1 = 111.124
        // and y -40 + 320 = 280; tracker, whose x ratio is 1, stays at x 0 and gets y -40.
        const Vec2 a = c.outerPosition + c.innerPosition + c.parallaxPosition;
        EXPECT_FLOAT_EQ(slow->getPositionX(), -a.x + a.x * 0.1074f - 103.1f);
        EXPECT_FLOAT_EQ(slow->getPositionY(), -a.y + 320.0f);
        EXPECT_FLOAT_EQ(tracker->getPositionX(), 0.0f);
        EXPECT_FLOAT_EQ(tracker->getPositionY(), -a.y);
    }
}

TEST_F(ParallaxTest, UnscaledChildShowsAtTheAbsolutePositionTimesItsRatioPlusItsOffset)
{
    engine::Node* child = engine::Node::create();
    parallax->addChild(child, 0, Vec2(0.5f, 0.25f), Vec2(10, 20));
    outer->setPosition(-400, 80);
    parallax->setPosition(0, 40);
    headless::step();
    // a is (-400, 120), so the child stands at (210, -70) within the parallax node; added to a,
    // that shows at (-190, 50) in the world.
    EXPECT_EQ(child->convertToWorldSpace(Vec2::ZERO), Vec2(-400 * 0.5f + 10, 120 * 0.25f + 20));
}

TEST_F(ParallaxTest, TheHeadlessLoopRepositionsAfterEveryMove)
{
    engine::Node* child = engine::Node::create();
    parallax->addChild(child, 0, Vec2(0.5f, 0), Vec2::ZERO);
    for (float x : {-100.0f, -250.0f, 30.0f}) {
        outer->setPosition(x, 0);
        headless::step();
        EXPECT_FLOAT_EQ(child->getPositionX(), -x * 0.5f);
    }
}

TEST_F(ParallaxTest, ChildrenNeedARatioAndRemovedOnesAreLeftAlone)
{
    engine::Node* plain = engine::Node::create();
    parallax->addChild(plain);
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_TRUE(logged("ParallaxNode::addChild"));

    engine::Node* placed = engine::Node::create();
    // This reference lets the child be read after its removal and the last step.
    placed->retain();
    parallax->addChild(placed, 0, Vec2(0.5f, 0), Vec2::ZERO);
    // A ratio of 2 would put the child at 100 - 200 = -100, whereas the first ratio gives 100 - 50
    // = 50.
    parallax->addChild(placed, 0, Vec2(2, 0), Vec2::ZERO);
    outer->setPosition(-100, 0);
    headless::step();
    EXPECT_FLOAT_EQ(placed->getPositionX(), 50.0f) << "the second add was refused, its ratio unused";

    parallax->removeChild(placed);
    // Had the child stayed registered, this move would put it at 150.
    outer->setPosition(-300, 0);
    headless::step();
    EXPECT_FLOAT_EQ(placed->getPositionX(), 50.0f);
    placed->release();
}

}  // namespace
