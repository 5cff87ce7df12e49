/*
 * Checks how nodes behave as a tree: defaults, coordinate transforms, child order, entering and
 * leaving the stage, lifetime, cascading colour and depth rotation. Tests of pure geometry or
 * ownership build loose nodes, while tests of running behaviour attach nodes to the scene from
 * startScene and advance time with headless::step. The expected frame counts rest on a step of
 * 1/60 second, so 30 steps make half a second. The fixture EngineTest supplies the shared counters
 * and logs (destroyed, events, logged) that the tests read after acting on the tree.
 */
#include "engine_test_support.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/integer.h"
#include "engine/layer.h"
#include "engine/layer_color.h"

#include <cmath>

namespace {

using enginetest::EngineTest;
using enginetest::TrackedNode;
using engine::Vec2;
namespace headless = engine::headless;

using SceneGraphTest = EngineTest;

// The tolerance absorbs the rounding that sines and cosines leave in float coordinates. Both axes
// are non-fatal checks, so a wrong x does not hide a wrong y.
void expectNear(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(SceneGraphTest, DefaultsOfNodesLayersAndScenes)
{
    engine::Node* node = engine::Node::create();
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(node->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getRotation(), 0.0f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(node->getLocalZOrder(), 0);
    EXPECT_EQ(node->getGlobalZOrder(), 0.0f);
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_EQ(node->getUserObject(), nullptr);
    EXPECT_EQ(node->getOrbitState(), (engine::OrbitState{1.0f, 0.0f, 0.0f}));

    // Set before the roots are created, because they take their content size from the design
    // resolution.
    headless::setDesignResolution(960, 640);
    for (engine::Node* root : {static_cast<engine::Node*>(engine::Layer::create()),
                               static_cast<engine::Node*>(engine::Scene::create()),
                               static_cast<engine::Node*>(engine::LayerColor::create())}) {
        EXPECT_EQ(root->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(root->getContentSize(), engine::Size(960, 640));
        EXPECT_TRUE(root->isIgnoreAnchorPointForPosition());
    }
}

// One row of the transform table: local is a point in the node's own coordinates, expected the
// same point in its parent's. With pivotOnly the anchor still serves as the centre of scaling but
// no longer shifts the node against its position.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    engine::Size size;
    float scaleX;
    float scaleY;
    float rotation;
    bool pivotOnly;
    Vec2 local;
    Vec2 expected;
};

TEST_F(SceneGraphTest, NodeMapsPointsIntoItsParent)
{
    // Second row: the anchor lies at (10, 5), so the local origin is (-10, -5) from it, doubled
    // (-20, -10), and with the position (80, 40). Fourth row: (2, 1) is (1, 0) from the anchor (1,
    // 1), and 90 degrees clockwise makes that (0, -1). Seventh row: the pivot is (50, 20), and a y
    // scale of 0 pulls the height 200 down onto 20.
    const TransformCase cases[] = {
        {"anchor offsets", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, false, {0, 0}, {90, 45}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 2, 0, false, {0, 0}, {80, 40}},
        {"clockwise rotation", {10, 10}, {0, 0}, {0, 0}, 1, 1, 90, false, {1, 0}, {10, 9}},
        {"rotation then anchor", {0, 0}, {0.5f, 0.5f}, {2, 2}, 1, 1, 90, false, {2, 1}, {0, -1}},
        {"axes scale apart", {0, 0}, {0, 0}, {0, 0}, 2, 3, 0, false, {1, 1}, {2, 3}},
        {"layer: anchor is no offset", {5, 7}, {0.5f, 0.5f}, {100, 200}, 1, 1, 0, true, {0, 0}, {5, 7}},
        {"layer: scale about the pivot", {0, 0}, {0.5f, 0.1f}, {100, 200}, 1, 0, 0, true, {50, 200}, {50, 20}},
        {"layer: half scale", {0, 0}, {0.5f, 0.5f}, {100, 100}, 0.5f, 0.5f, 0, true, {100, 100}, {75, 75}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* node = engine::Node::create();
        // The transform is read after all setters have run, so the result covers their combined
        // effect, not that of one property.
        node->setIgnoreAnchorPointForPosition(c.pivotOnly);
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        expectNear(node->getNodeToParentTransform().transformPoint(c.local), c.expected);
    }
}

TEST_F(SceneGraphTest, WorldConversionsComposeTheParentChainBothWays)
{
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    parent->setRotation(90);
    engine::Node* child = engine::Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);

    // The child's point (1, 0) is (11, 0) in the parent, (22, 0) after the scale, (0, -22) after
    // the clockwise quarter turn and (100, 78) after the parent's position. Applying the parent's
    // steps in another order would give another point.
    const Vec2 world = child->convertToWorldSpace({1, 0});
    expectNear(world, {100, 78});
    expectNear(child->convertToNodeSpace(world), {1, 0});
    // The child has no content size, so its anchor sits on its origin and both conversions must
    // agree.
    expectNear(child->convertToWorldSpaceAR({0, 0}), child->convertToWorldSpace({0, 0}));
}

// A scale of zero anywhere up the chain flattens the world onto a line, so there is no inverse to
// map a point back with. A collapsed panel must not leave its buttons touchable.
TEST_F(SceneGraphTest, ZeroScaleUpTheChainContainsNoPoint)
{
    engine::Layer* panel = engine::Layer::create();
    panel->setScaleY(0.0f);
    engine::Node* button = engine::Node::create();
    button->setContentSize({100, 40});
    panel->addChild(button);

    EXPECT_FALSE(button->tryConvertToNodeSpace({50, 20}).has_value());
    // The plain conversion cannot report failure, so it answers with NaN. Ordered comparisons with
    // NaN are false, which is why the rectangle test rejects the point without a special case.
    const Vec2 converted = button->convertToNodeSpace({50, 20});
    EXPECT_TRUE(std::isnan(converted.x));
    EXPECT_FALSE(engine::Rect(0, 0, 100, 40).containsPoint(converted));

    // The button itself is untouched here, so its conversion has to follow the ancestor's present
    // scale.
    panel->setScaleY(1.0f);
    EXPECT_TRUE(button->tryConvertToNodeSpace({50, 20}).has_value());
}

TEST_F(SceneGraphTest, ChildrenAreOrderedByZThenByAddition)
{
    engine::Node* parent = engine::Node::create();
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    engine::Node* c = engine::Node::create();
    engine::Node* d = engine::Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, -1);
    parent->addChild(c, 0, 7);
    parent->addChild(d, 1);
    // b leads with z -1, a and c share z 0 in the order of their addition, and d ends with z 1.
    // Tag 7 is given twice, and the lookup returns the first match in this order, here a.
    EXPECT_EQ(parent->getChildren(), (std::vector<engine::Node*>{b, a, c, d}));
    EXPECT_EQ(parent->getChildByTag(7), a);

    // A change of z sorts again and counts as the latest addition among equals.
    a->setLocalZOrder(1);
    EXPECT_EQ(parent->getChildren(), (std::vector<engine::Node*>{b, c, d, a}));
    // With a now behind d, c is the first child that carries tag 7.
    EXPECT_EQ(parent->getChildByTag(7), c);
    EXPECT_EQ(parent->getChildrenCount(), 4u);
    EXPECT_EQ(a->getParent(), parent);
}

TEST_F(SceneGraphTest, AddingANullOrParentedChildIsALoggedNoOp)
{
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    engine::Node* child = engine::Node::create();
    first->addChild(child);

    second->addChild(nullptr);
    second->addChild(child);
    // first has no parent, so a check for an existing parent would let this through. Accepting it
    // would make the two nodes each other's ancestors, and a walk up the chain would not end.
    child->addChild(first);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_TRUE(second->getChildren().empty());
    EXPECT_TRUE(child->getChildren().empty());
    EXPECT_TRUE(logged("child is null"));
    EXPECT_TRUE(logged("already has a parent"));
}

TEST_F(SceneGraphTest, ChildAddedToARunningParentEntersInsideTheCall)
{
    engine::Scene* scene = startScene();
    engine::Node* child = engine::Node::create();
    scene->addChild(child);
    // No step lies between addChild and this check, so entering cannot be put off to the next
    // frame. The same holds for leaving below.
    EXPECT_TRUE(child->isRunning());
    child->removeFromParent();
    EXPECT_FALSE(child->isRunning());
}

// Writes a line before and after each base call, so a test can see what Node::onEnter and
// Node::onExit do in between. The list is held by plain pointer and must outlive the node, as the
// node writes to it whenever it enters or leaves.
class EnterExitLog : public engine::Node {
public:
    static EnterExitLog* create(std::string name, std::vector<std::string>* events)
    {
        return engine::createWithInit<EnterExitLog>(std::move(name), events);
    }
    bool init(std::string name, std::vector<std::string>* events)
    {
        name_ = std::move(name);
        events_ = events;
        return Node::init();
    }
    void onEnter() override
    {
        // Logged before the base call, while the children have not been entered yet.
        events_->push_back("enter " + name_);
        Node::onEnter();
        events_->push_back("entered " + name_ + childrenState());
    }
    void onExit() override
    {
        // Children's states are taken before the base call, which is what takes them off stage.
        events_->push_back("exit " + name_ + childrenState());
        Node::onExit();
        events_->push_back("exited " + name_);
    }

private:
    // Gives one sign per child in child order, plus for running and minus for not, so a parent
    // with two running children logs " + +". A node without children adds nothing.
    std::string childrenState() const
    {
        std::string state;
        for (engine::Node* child : getChildren()) {
            state += child->isRunning() ? " +" : " -";
        }
        return state;
    }

    std::string name_;
    std::vector<std::string>* events_ = nullptr;
};

TEST_F(SceneGraphTest, BaseEnterRunsChildrenFirstAndBaseExitLeavesThemOnStageUntilItRuns)
{
    engine::Scene* scene = startScene();
    EnterExitLog* parent = EnterExitLog::create("P", &events);
    parent->addChild(EnterExitLog::create("A", &events));
    parent->addChild(EnterExitLog::create("B", &events));

    scene->addChild(parent);
    // Each child completes its own entry before the next begins, and all of them run by the time
    // the base call returns to P. An override can therefore rely on running children after calling
    // Node::onEnter.
    EXPECT_EQ(events, (std::vector<std::string>{"enter P", "enter A", "entered A", "enter B", "entered B",
                                                 "entered P + +"}));
    events.clear();
    parent->removeFromParent();
    // In the exit the work of an override that needs live children belongs before Node::onExit,
    // since "exit P + +" still sees both running.
    EXPECT_EQ(events,
              (std::vector<std::string>{"exit P + +", "exit A", "exited A", "exit B", "exited B", "exited P"}));
}

TEST_F(SceneGraphTest, RemovedNodeLivesUntilTheEndOfTheFrame)
{
    engine::Scene* scene = startScene();
    TrackedNode* overlay = TrackedNode::create(&destroyed);
    TrackedNode* sprite = TrackedNode::create(&destroyed);
    overlay->addChild(sprite);
    scene->addChild(overlay);

    // The sprite's last step removes its ancestor, then goes on touching itself.
    bool touchedAfterRemoval = false;
    sprite->runAction(engine::Sequence::create(
        engine::CallFuncN::create([&](engine::Node* self) {
            // Drops the whole branch while one of its actions is executing. Destroying the nodes
            // at once would leave self dangling for the lines that follow.
            self->getParent()->removeFromParent();
            self->setPosition(1, 1);
            touchedAfterRemoval = self->getPosition() == Vec2(1, 1) && destroyed == 0;
        }),
        engine::CallFuncN::create([&](engine::Node* self) { self->setVisible(false); })));
    // The callbacks capture locals by reference, so they have to run within this function, as they
    // do in this step.
    headless::step();
    EXPECT_TRUE(touchedAfterRemoval);
    // The overlay and the sprite it owned are both gone once the frame has ended.
    EXPECT_EQ(destroyed, 2);

    // Removed between frames: alive until the next frame's end.
    TrackedNode* dialog = TrackedNode::create(&destroyed);
    scene->addChild(dialog);
    headless::step();
    dialog->removeFromParent();
    EXPECT_EQ(destroyed, 2);
    headless::step();
    EXPECT_EQ(destroyed, 3);
}

TEST_F(SceneGraphTest, OffStageNodeKeepsItsActionsAndSchedulesPausedWithTheirTimeLeft)
{
    engine::Scene* scene = startScene();
    engine::Node* panel = engine::Node::create();
    panel->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    int fired = 0;
    panel->scheduleOnce([&](float) { ++fired; }, 0.5f, "glow");

    headless::step(100);
    // A hundred steps exceed the one second move and the half second delay, so time spent off
    // stage clearly does not count.
    EXPECT_EQ(panel->getPositionX(), 0.0f);
    EXPECT_EQ(fired, 0);

    scene->addChild(panel);
    // 29 steps stay just short of 0.5 seconds. The 30th fires the schedule and brings the move to
    // half of its 60 units.
    headless::step(29);
    EXPECT_EQ(fired, 0);
    headless::step();
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(panel->getPositionX(), 30.0f, 1e-3f);

    // Taken off stage without cleanup: nothing passes, and it resumes with the half second left.
    panel->retain();
    // Removal gives up the parent's reference, so the retain is what keeps the panel alive through
    // the 200 steps that follow.
    panel->removeFromParentAndCleanup(false);
    headless::step(200);
    EXPECT_NEAR(panel->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1u);
    scene->addChild(panel);
    // The scene owns the panel again by now. Releasing before addChild could destroy it.
    panel->release();
    headless::step(29);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1u);
    headless::step();
    // Compared exactly, because a finished move must land on its target and not on a sum of small
    // steps.
    EXPECT_EQ(panel->getPositionX(), 60.0f);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
}

TEST_F(SceneGraphTest, NodeEnteringAfterTheStartPointGetsItsFirstTimeNextFrame)
{
    engine::Scene* scene = startScene();
    std::vector<std::uint64_t> fired;
    engine::Node* early = engine::Node::create();
    engine::Node* late = engine::Node::create();
    // `late` gets its actions after the node that adds it, so it is stepped later in the same phase.
    scene->runAction(engine::CallFunc::create([&] {
        scene->addChild(early);
        scene->addChild(late);
    }));
    // Both nodes receive their action and schedule while still off stage, and the scene's action
    // brings them on in the middle of the first step.
    for (engine::Node* node : {early, late}) {
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f),
                                                 engine::CallFunc::create([&] { fired.push_back(enginetest::currentFrame()); })));
        node->scheduleOnce([&](float) { fired.push_back(enginetest::currentFrame()); }, 0.25f, "glow");
    }
    const std::uint64_t entered = enginetest::currentFrame();
    headless::step(30);
    // Four entries: an action and a schedule for each of two nodes. 0.25 seconds are 15 frames,
    // and the frame of entry is not one of them. Without that rule the result would depend on
    // whether a node is stepped before or after the one that adds it.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>(4, entered + 15)));
}

TEST_F(SceneGraphTest, RemovalWithoutCleanupKeepsSchedulesForTheReturn)
{
    engine::Scene* scene = startScene();
    engine::Node* counter = engine::Node::create();
    scene->addChild(counter);
    int ticks = 0;
    counter->schedule([&](float) { ++ticks; }, "tick");
    headless::step(3);
    counter->retain();
    counter->removeFromParentAndCleanup(false);
    headless::step(3);
    // Three ticks before the removal and none during it. With two more after the return the total
    // is 5, where a schedule that ran off stage would give 8 and a lost one 3.
    EXPECT_EQ(ticks, 3);
    scene->addChild(counter);
    counter->release();
    headless::step(2);
    EXPECT_EQ(ticks, 5);
}

TEST_F(SceneGraphTest, CleanupStopsActionsSchedulesAndListenersOfTheWholeSubtree)
{
    engine::Scene* scene = startScene();
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    for (engine::Node* node : {parent, child}) {
        node->runAction(engine::MoveBy::create(1.0f, {1, 1}));
        node->schedule([](float) {}, "tick");
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            engine::EventListenerTouchOneByOne::create(), node);
    }
    // Proves that both listeners were registered, as the empty list at the end would otherwise
    // mean nothing.
    EXPECT_EQ(headless::listeners().size(), 2u);

    // Acts on the parent alone, so the child's state shows that cleanup descends. Both pointers
    // stay usable without a retain because no frame ends before the checks.
    parent->removeFromParent();
    for (engine::Node* node : {parent, child}) {
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(headless::scheduledKeys(node).empty());
    }
    EXPECT_TRUE(engine::Director::getInstance()->getEventDispatcher()->getListeners().empty());
}

TEST_F(SceneGraphTest, RemovalQueriesFollowTheChildOrder)
{
    engine::Node* parent = engine::Node::create();
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    parent->addChild(first, 0, 3);
    parent->addChild(second, 0, 3);
    // Two children share the tag, and one call removes just the first of them in child order.
    parent->removeChildByTag(3);
    EXPECT_EQ(parent->getChildren(), (std::vector<engine::Node*>{second}));
    parent->removeChildByTag(99);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // first has already lost its parent, so this call has to be harmless.
    first->removeFromParent();
    parent->addChild(engine::Node::create());
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(SceneGraphTest, OpacityAndColourCascadeOnlyWhereEnabled)
{
    engine::Node* banner = engine::Node::create();
    engine::Node* label = engine::Node::create();
    banner->addChild(label);
    banner->setOpacity(100);
    banner->setColor({200, 100, 0});
    // Cascading is off until enabled, so the label shows its own values whatever the banner is set
    // to.
    EXPECT_EQ(label->getDisplayedOpacity(), 255);
    EXPECT_EQ(label->getDisplayedColor(), engine::Color3B::WHITE);

    banner->setCascadeOpacityEnabled(true);
    banner->setCascadeColorEnabled(true);
    // Setting the label's own opacity must not override what it inherits: 255 of its own under the
    // banner's 100 shows as 100. Its white likewise takes on the banner's colour.
    label->setOpacity(255);
    EXPECT_EQ(label->getDisplayedOpacity(), 100);
    EXPECT_EQ(label->getDisplayedColor(), engine::Color3B(200, 100, 0));
}

TEST_F(SceneGraphTest, UserObjectIsRetainedWhileSet)
{
    engine::Node* holder = engine::Node::create();
    // The holder has no parent, so this reference carries it over the step.
    holder->retain();
    TrackedNode* box = TrackedNode::create(&destroyed);
    holder->setUserObject(box);
    headless::step();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(holder->getUserObject(), box);
    holder->setUserObject(nullptr);
    // No step follows the reset, so the holder's reference was the last one and the box goes
    // inside the call.
    EXPECT_EQ(destroyed, 1);
    holder->release();
}

TEST_F(SceneGraphTest, AnIntegerBoxCarriedAsUserObjectOutlivesTheFrameThatMadeIt)
{
    engine::Node* card = engine::Node::create();
    card->retain();
    card->setUserObject(engine::Integer::create(7));
    headless::step();
    const auto* box = dynamic_cast<const engine::Integer*>(card->getUserObject());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getValue(), 7);
    // One reference is left after the frame, the card's own, so the creating code owes no release.
    EXPECT_EQ(box->getReferenceCount(), 1u);
    card->release();
}

TEST_F(SceneGraphTest, OrbitStateTurnsTheNodeAboutItsAnchorInDepth)
{
    engine::Node* card = engine::Node::create();
    card->setContentSize({100, 50});
    card->setAnchorPoint({0.5f, 0.5f});
    card->setPosition(200, 100);
    // At 90 degrees the width turns entirely into depth. The corner (0, 0) is (-50, -25) from the
    // anchor, so it projects to x 200 and y 75 with a depth of 50.
    card->setOrbitState({1.0f, 90.0f, 0.0f});
    const engine::Mat4 transform = card->getNodeToParentTransform();
    // Edge-on: both side edges project onto the vertical through the anchor.
    expectNear(transform.transformPoint({0, 0}), {200, 75});
    expectNear(transform.transformPoint({100, 50}), {200, 125});
    // The check covers the distance and leaves open which side turns towards the viewer.
    EXPECT_NEAR(std::fabs(transform.transformPoint3({0, 0}).z), 50.0f, 1e-3f);

    // A full turn lies flat again: (200, 100) less half the size, (50, 25), gives (150, 75).
    card->setOrbitState({1.0f, 360.0f, 0.0f});
    expectNear(card->getNodeToParentTransform().transformPoint({0, 0}), {150, 75});
}

}  // namespace
