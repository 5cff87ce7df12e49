#include "engine_test_support.h"

#include "engine/gl_facade.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/layer_color.h"
#include "engine/recording_renderer.h"

namespace {

using enginetest::EngineTest;
using engine::RecordedStep;
using engine::Vec2;
namespace headless = engine::headless;

using RenderTest = EngineTest;

// Stands in for a sprite: queues one quad of its content size, named after itself.
class QuadNode : public engine::Node {
public:
    static QuadNode* create(std::string name, std::string textureKey = "sheet.png")
    {
        auto* node = engine::createWithInit<QuadNode>();
        node->name_ = std::move(name);
        node->textureKey_ = std::move(textureKey);
        node->setContentSize({10, 10});
        return node;
    }
    engine::BlendFunc blend = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    int draws = 0;

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t) override
    {
        ++draws;
        engine::QuadCommand quad;
        quad.globalZ = getGlobalZOrder();
        quad.textureKey = textureKey_;
        quad.frameName = name_;
        const engine::Size& size = getContentSize();
        const Vec2 local[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
        for (int i = 0; i < 4; ++i) {
            quad.corners[i] = transform.transformPoint(local[i]);
        }
        quad.color = engine::Color4B(getDisplayedColor(), getDisplayedOpacity());
        quad.blend = blend;
        renderer->addCommand(quad);
    }

private:
    std::string name_;
    std::string textureKey_;
};

std::vector<std::string> drawnFrames()
{
    std::vector<std::string> names;
    for (const auto& quad : headless::renderer().quads()) {
        names.push_back(quad.frameName);
    }
    return names;
}

TEST_F(RenderTest, VisitDrawsNegativeChildrenThenTheNodeThenTheRestEveryFrame)
{
    engine::Scene* scene = startScene();
    QuadNode* parent = QuadNode::create("parent");
    parent->addChild(QuadNode::create("above"), 1);
    parent->addChild(QuadNode::create("below"), -1);
    parent->addChild(QuadNode::create("level"), 0);
    scene->addChild(parent);
    headless::step();
    EXPECT_EQ(drawnFrames(), (std::vector<std::string>{"below", "parent", "level", "above"}));
    headless::step(2);
    EXPECT_EQ(parent->draws, 3);

    // Hidden: not drawn, still updated.
    int updates = 0;
    parent->schedule([&](float) { ++updates; }, "tick");
    parent->setVisible(false);
    headless::step();
    EXPECT_TRUE(drawnFrames().empty());
    EXPECT_EQ(updates, 1);
}

TEST_F(RenderTest, QuadsCarryWorldCornersAndTheirOwnColour)
{
    engine::Scene* scene = startScene();
    engine::Node* holder = engine::Node::create();
    holder->setPosition(100, 50);
    holder->setScale(2.0f);
    holder->setOpacity(10);
    QuadNode* coin = QuadNode::create("coin");
    coin->setPosition(5, 5);
    coin->setColor({1, 2, 3});
    coin->setOpacity(128);
    holder->addChild(coin);
    scene->addChild(holder);
    headless::step();
    ASSERT_EQ(headless::renderer().quads().size(), 1u);
    const auto& quad = headless::renderer().quads()[0];
    EXPECT_EQ(quad.corners[0], Vec2(110, 60));
    EXPECT_EQ(quad.corners[2], Vec2(130, 80));
    EXPECT_EQ(quad.color, engine::Color4B(1, 2, 3, 128));
    EXPECT_EQ(quad.textureKey, "sheet.png");

    // Moving the parent moves the child's corners in the next frame.
    holder->setPosition(0, 0);
    headless::step();
    EXPECT_EQ(headless::renderer().quads()[0].corners[0], Vec2(10, 10));
}

TEST_F(RenderTest, CommandsRunInAscendingGlobalZKeepingQueueOrderWithinOne)
{
    engine::Scene* scene = startScene();
    const char* names[] = {"top", "a", "b", "under", "c"};
    const float zs[] = {2.0f, 0.0f, 0.0f, -1.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        QuadNode* node = QuadNode::create(names[i], std::string("texture") + names[i]);
        node->setGlobalZOrder(zs[i]);
        scene->addChild(node);
    }
    headless::step();
    EXPECT_EQ(drawnFrames(), (std::vector<std::string>{"under", "a", "b", "c", "top"}));
}

// Queues its own custom command between its children, which observes the batches already drawn.
class ProbeCommandNode : public engine::Node {
public:
    std::size_t batchesSeen = 99;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t flags) override
    {
        command_.init(getGlobalZOrder(), [this] { batchesSeen = engine::headless::renderer().batches().size(); });
        renderer->addCommand(&command_);
        Node::visit(renderer, parentTransform, flags);
    }

private:
    engine::CustomCommand command_;
};

TEST_F(RenderTest, APendingBatchIsDrawnBeforeACustomCommandRuns)
{
    engine::Scene* scene = startScene();
    scene->addChild(QuadNode::create("one"));
    scene->addChild(QuadNode::create("two"));
    auto* probe = engine::createWithInit<ProbeCommandNode>();
    probe->addChild(QuadNode::create("three"));
    scene->addChild(probe);
    headless::step();

    const auto& renderer = headless::renderer();
    EXPECT_EQ(probe->batchesSeen, 1u);
    ASSERT_EQ(renderer.batches().size(), 2u);
    EXPECT_EQ(renderer.batches()[0].quadCount, 2u);
    EXPECT_EQ(renderer.batches()[1].quadCount, 1u);
    ASSERT_EQ(renderer.steps().size(), 3u);
    EXPECT_EQ(renderer.steps()[0].kind, RecordedStep::Kind::Batch);
    EXPECT_EQ(renderer.steps()[1].kind, RecordedStep::Kind::Custom);
    EXPECT_EQ(renderer.steps()[2].kind, RecordedStep::Kind::Batch);
}

TEST_F(RenderTest, QuadsBatchOnlyWithOneTextureAndOneBlend)
{
    engine::Scene* scene = startScene();
    scene->addChild(QuadNode::create("a", "reels.png"));
    scene->addChild(QuadNode::create("b", "reels.png"));
    QuadNode* glow = QuadNode::create("glow", "reels.png");
    glow->blend = engine::BlendFunc::ADDITIVE;
    scene->addChild(glow);
    scene->addChild(QuadNode::create("c", "reels.png"));
    scene->addChild(QuadNode::create("d", "hud.png"));
    headless::step();
    std::vector<std::size_t> sizes;
    for (const auto& batch : headless::renderer().batches()) {
        sizes.push_back(batch.quadCount);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 1, 1, 1}));
}

// A reel column: clips its children to a fixed window through the scissor, in design units.
class ClippedColumn : public engine::Layer {
public:
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t flags) override
    {
        const Vec2 position = getPosition();
        before_.init(getGlobalZOrder(), [position] {
            engine::gl::enableScissorTest();
            const float offsetX = (engine::Director::getInstance()->getWinSize().width - 960.0f) / 2.0f;
            engine::Director::getInstance()->getOpenGLView()->setScissorInPoints(position.x + offsetX, 120, 131, 448);
        });
        after_.init(getGlobalZOrder(), [] { engine::gl::disableScissorTest(); });
        renderer->addCommand(&before_);
        Layer::visit(renderer, parentTransform, flags);
        renderer->addCommand(&after_);
    }

private:
    engine::CustomCommand before_;
    engine::CustomCommand after_;
};

TEST_F(RenderTest, CustomCommandsClipChildrenWithTheScissorInDesignUnits)
{
    headless::setFrameSize(1280, 720);
    headless::setDesignResolution(1280.0f * 640.0f / 720.0f, 640);
    engine::Scene* scene = startScene();
    auto* column = engine::createWithInit<ClippedColumn>();
    column->setAnchorPoint({0, 0});
    column->setPosition(142, 150);
    column->addChild(QuadNode::create("symbol"));
    scene->addChild(column);
    headless::step();

    const auto& renderer = headless::renderer();
    using Call = engine::RecordedGLCall;
    EXPECT_EQ(renderer.glCalls(), (std::vector<Call>{{Call::Kind::EnableScissor, 0, 0, 0, 0},
                                                     {Call::Kind::ScissorRect, 259, 135, 147, 504},
                                                     {Call::Kind::DisableScissor, 0, 0, 0, 0}}));
    std::vector<RecordedStep::Kind> kinds;
    for (const auto& step : renderer.steps()) {
        kinds.push_back(step.kind);
    }
    EXPECT_EQ(kinds, (std::vector<RecordedStep::Kind>{RecordedStep::Kind::Custom, RecordedStep::Kind::GLCall,
                                                      RecordedStep::Kind::GLCall, RecordedStep::Kind::Batch,
                                                      RecordedStep::Kind::Custom, RecordedStep::Kind::GLCall}));
    EXPECT_EQ(renderer.customCommands().size(), 2u);
}

TEST_F(RenderTest, ColourLayerDrawsItsRectWithItsOpacity)
{
    engine::Scene* scene = startScene();
    engine::LayerColor* dimmer = engine::LayerColor::create({0, 0, 0, 150}, 200, 100);
    dimmer->setPosition(10, 20);
    scene->addChild(dimmer);
    scene->addChild(engine::LayerColor::create());
    headless::step();
    ASSERT_EQ(headless::renderer().colorRects().size(), 1u);
    const auto& rect = headless::renderer().colorRects()[0];
    EXPECT_EQ(rect.color, engine::Color4B(0, 0, 0, 150));
    EXPECT_EQ(rect.corners[0], Vec2(10, 20));
    EXPECT_EQ(rect.corners[2], Vec2(210, 120));
}

}  // namespace
