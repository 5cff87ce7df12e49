/*
 * Follows a frame from the scene tree to the recorded output. Visiting a node queues commands with
 * the renderer, which sorts them by global z, joins neighbouring quads into batches and runs
 * custom callbacks in their turn. The recording renderer keeps what was drawn and in which order,
 * and the tests compare that with small scenes built from helper nodes. The helpers queue quads,
 * callbacks or other command kinds directly, so the rules of ordering, batching and clipping can
 * be checked without real sprites or fonts.
 */
#include "engine_test_support.h"

#include "engine/gl_facade.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/layer_color.h"
#include "engine/recording_renderer.h"

#include <cmath>

namespace {

using enginetest::EngineTest;
using engine::RecordedStep;
using engine::Vec2;
namespace headless = engine::headless;

using RenderTest = EngineTest;

// Stands in for a sprite: queues one quad of its content size, named after itself.
class QuadNode : public engine::Node {
public:
    // The default texture key is shared, so nodes made without a key of their own can fall into
    // one batch.
    static QuadNode* create(std::string name, std::string textureKey = "sheet.png")
    {
        auto* node = engine::createWithInit<QuadNode>();
        node->name_ = std::move(name);
        node->textureKey_ = std::move(textureKey);
        node->setContentSize({10, 10});
        return node;
    }
    engine::BlendFunc blend = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    // Counts the calls of draw(), which tells a node drawn in each frame from one whose old output
    // is reused.
    int draws = 0;

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t) override
    {
        ++draws;
        engine::QuadCommand quad;
        quad.globalZ = getGlobalZOrder();
        quad.textureKey = textureKey_;
        quad.frameName = name_;
        const engine::Size& size = getContentSize();
        // The corners start at the bottom left and run counterclockwise, so 0 and 2 are opposite.
        // Their z after the transform goes into depths, which the orbit test reads.
        const Vec2 local[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
        for (int i = 0; i < 4; ++i) {
            const engine::Vec3 corner = transform.transformPoint3(local[i]);
            quad.corners[i] = Vec2(corner.x, corner.y);
            quad.depths[i] = corner.z;
        }
        // Takes the displayed colour and opacity, the ones that would include a parent's share if
        // it were passed down.
        quad.color = engine::Color4B(getDisplayedColor(), getDisplayedOpacity());
        quad.blend = blend;
        renderer->addCommand(quad);
    }

private:
    std::string name_;
    std::string textureKey_;
};

// Names in the order of execution, which may differ from the order of queueing when global z
// values differ. The list covers the latest frame alone.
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
    // Added in the order above, below, level, so the expected result can come only from sorting by
    // local z.
    parent->addChild(QuadNode::create("above"), 1);
    parent->addChild(QuadNode::create("below"), -1);
    parent->addChild(QuadNode::create("level"), 0);
    scene->addChild(parent);
    headless::step();
    EXPECT_EQ(drawnFrames(), (std::vector<std::string>{"below", "parent", "level", "above"}));
    headless::step(2);
    // One frame and then two more, with one draw in each.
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
    // This opacity must not reach the coin, which is expected to keep its own 128.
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
    // 100 + 2 * 5 = 110 and 50 + 2 * 5 = 60. The opposite corner is 10 units further, doubled to
    // 20.
    EXPECT_EQ(quad.corners[0], Vec2(110, 60));
    EXPECT_EQ(quad.corners[2], Vec2(130, 80));
    EXPECT_EQ(quad.color, engine::Color4B(1, 2, 3, 128));
    EXPECT_EQ(quad.textureKey, "sheet.png");

    // Moving the parent moves the child's corners in the next frame.
    holder->setPosition(0, 0);
    headless::step();
    EXPECT_EQ(headless::renderer().quads()[0].corners[0], Vec2(10, 10));

    // Also when an ancestor moved while the coin was hidden.
    coin->setVisible(false);
    headless::step();
    holder->setPosition(50, 0);
    // The holder's move is handled in this frame while the coin is skipped. The coin must still
    // notice the change when it is shown again, or it would be drawn at its old place: 50 + 2 * 5
    // = 60 is expected, not 10.
    headless::step();
    coin->setVisible(true);
    headless::step();
    EXPECT_EQ(headless::renderer().quads()[0].corners[0], Vec2(60, 10));
}

TEST_F(RenderTest, ChildrenOfAnOrbitingNodeTurnWithItInDepth)
{
    engine::Scene* scene = startScene();
    engine::Node* card = engine::Node::create();
    card->setContentSize({10, 10});
    card->setAnchorPoint({0.5f, 0.5f});
    card->setPosition(100, 100);
    // In this state the card stands edge on. Its left and right corners share x 100, the line
    // through its centre, and the width of 10 lies in depth.
    card->setOrbitState({1, 90, 0});
    QuadNode* face = QuadNode::create("face");
    card->addChild(face);
    scene->addChild(card);
    headless::step();
    const auto& quad = headless::renderer().quads()[0];
    EXPECT_NEAR(quad.corners[0].x, 100.0f, 1e-4f);
    EXPECT_NEAR(quad.corners[1].x, 100.0f, 1e-4f);
    // Only the distance is checked, so the direction of the turn stays open.
    EXPECT_NEAR(std::fabs(quad.depths[1] - quad.depths[0]), 10.0f, 1e-4f);
}

TEST_F(RenderTest, CommandsRunInAscendingGlobalZKeepingQueueOrderWithinOne)
{
    engine::Scene* scene = startScene();
    // The three arrays belong together by index: "top" uses hud.png at global z 2, for example.
    const char* names[] = {"top", "a", "b", "under", "c"};
    const char* textures[] = {"hud.png", "reels.png", "reels.png", "bg.png", "hud.png"};
    const float zs[] = {2.0f, 0.0f, 0.0f, -1.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        QuadNode* node = QuadNode::create(names[i], textures[i]);
        node->setGlobalZOrder(zs[i]);
        scene->addChild(node);
    }
    headless::step();
    EXPECT_EQ(drawnFrames(), (std::vector<std::string>{"under", "a", "b", "c", "top"}));
    // Batches form in execution order: "c" and "top" share a texture and are now neighbours.
    std::vector<std::size_t> sizes;
    for (const auto& batch : headless::renderer().batches()) {
        sizes.push_back(batch.quadCount);
    }
    // bg.png alone, then "a" and "b" on reels.png, then "c" and "top" on hud.png. A change of
    // global z does not split a batch.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 2}));
}

// Queues its own custom command between its children, which observes the batches already drawn.
class ProbeCommandNode : public engine::Node {
public:
    // Starts at a count this small scene does not reach, so a callback that never ran cannot pass
    // for one that saw 0 or 1 batches.
    std::size_t batchesSeen = 99;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t flags) override
    {
        // The callback does not run here but later, when the renderer reaches the command, so it
        // sees the batches drawn by then.
        command_.init(getGlobalZOrder(), [this] { batchesSeen = engine::headless::renderer().batches().size(); });
        renderer->addCommand(&command_);
        // Comes after queueing the command, so with equal global z the children are drawn after
        // the callback.
        Node::visit(renderer, parentTransform, flags);
    }

private:
    // A member and not a local variable, because the renderer gets a pointer and uses it after
    // visit() has returned.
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
    // "one" and "two" were still being collected when the callback's turn came, and had to be
    // drawn first. "three" has the same texture and blend but lies beyond the callback, so it gets
    // a batch of its own.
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
    // "c" matches "a" and "b" again but is not joined to them: "glow" lies between, and moving "c"
    // ahead of it would change the blended picture.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 1, 1, 1}));
}

// A reel column: clips its children to a fixed window through the scissor, in design units.
class ClippedColumn : public engine::Layer {
public:
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t flags) override
    {
        // The position is copied into the callback, which therefore uses the value from the time
        // of the visit.
        const Vec2 position = getPosition();
        before_.init(getGlobalZOrder(), [position] {
            engine::gl::enableScissorTest();
            // Half of the width beyond 960 units, which keeps the window in place relative to a
            // centred 960-unit layout.
            const float offsetX = (engine::Director::getInstance()->getWinSize().width - 960.0f) / 2.0f;
            engine::Director::getInstance()->getOpenGLView()->setScissorInPoints(position.x + offsetX, 120, 131, 448);
        });
        after_.init(getGlobalZOrder(), [] { engine::gl::disableScissorTest(); });
        renderer->addCommand(&before_);
        // The children are queued between the two commands. All have the same global z, so queue
        // order holds them inside the scissor; a child with another global z would be sorted out
        // of it and drawn unclipped.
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
    // Keeps the frame's shape at a height of 640 units, which makes the width about 1137.8 and the
    // scale 720 / 640 = 1.125.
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
    // The offset is (1137.8 - 960) / 2 = 88.9, so x is (142 + 88.9) * 1.125 = 259.75, cut to 259.
    // 120, 131 and 448 become 135, 147.375, cut to 147, and 504. The column's own y of 150 plays
    // no part, as the window is fixed vertically.
    EXPECT_EQ(renderer.glCalls(), (std::vector<Call>{{Call::Kind::EnableScissor, 0, 0, 0, 0},
                                                     {Call::Kind::ScissorRect, 259, 135, 147, 504},
                                                     {Call::Kind::DisableScissor, 0, 0, 0, 0}}));
    std::vector<RecordedStep::Kind> kinds;
    for (const auto& step : renderer.steps()) {
        kinds.push_back(step.kind);
    }
    // A custom command is recorded before the GL calls it makes. The batch comes before the second
    // custom command, so the symbol is drawn while the scissor is still on.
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
    // A layer created without a size adds no rect, so the count below stays at one.
    scene->addChild(engine::LayerColor::create());
    headless::step();
    ASSERT_EQ(headless::renderer().colorRects().size(), 1u);
    const auto& rect = headless::renderer().colorRects()[0];
    EXPECT_EQ(rect.color, engine::Color4B(0, 0, 0, 150));
    EXPECT_EQ(rect.corners[0], Vec2(10, 20));
    // The size of 200 x 100 added to the position (10, 20).
    EXPECT_EQ(rect.corners[2], Vec2(210, 120));
}

// Queues one command of every other kind, as draw nodes, labels and particle systems will.
class MixedCommands : public engine::Node {
public:
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t) override
    {
        engine::SegmentsCommand lines;
        lines.transform = transform;
        // The contents come from members, so they outlive the commands, which are local to this
        // function.
        lines.segments = segments_;
        renderer->addCommand(lines);
        engine::LabelCommand label;
        label.text = text_;
        label.font = font_;
        label.transform = transform;
        label.glyphs = glyphs_;
        renderer->addCommand(label);
        engine::ParticleBatchCommand particles;
        particles.textureKey = texture_;
        particles.particles = particles_;
        particles.blend = engine::BlendFunc::ADDITIVE;
        renderer->addCommand(particles);
    }

private:
    std::vector<engine::Segment> segments_{{{0, 0}, {10, 0}, 2.0f, engine::Color4F(1, 0, 0, 1)}};
    std::string text_ = "1,500";
    std::string font_ = "qv/fnt/fnt12.fnt";
    // Left at their default values, since only their number is checked.
    std::vector<engine::GlyphQuad> glyphs_{engine::GlyphQuad{}, engine::GlyphQuad{}};
    std::string texture_ = "qv/psx/star.png";
    std::vector<engine::ParticleQuad> particles_{engine::ParticleQuad{}};
};

TEST_F(RenderTest, TheRecordingKeepsSegmentsLabelsAndParticlesInOrder)
{
    engine::Scene* scene = startScene();
    auto* mixed = engine::createWithInit<MixedCommands>();
    mixed->setPosition(5, 5);
    scene->addChild(mixed);
    headless::step();
    const auto& renderer = headless::renderer();
    ASSERT_EQ(renderer.segments().size(), 1u);
    EXPECT_EQ(renderer.segments()[0].segments[0].radius, 2.0f);
    // The local origin maps to (5, 5), so the recorded command carries the node's transform while
    // its segments stay in local units.
    EXPECT_EQ(renderer.segments()[0].transform.transformPoint({0, 0}), Vec2(5, 5));
    ASSERT_EQ(renderer.labels().size(), 1u);
    EXPECT_EQ(renderer.labels()[0].text, "1,500");
    EXPECT_EQ(renderer.labels()[0].font, "qv/fnt/fnt12.fnt");
    EXPECT_EQ(renderer.labels()[0].glyphs.size(), 2u);
    ASSERT_EQ(renderer.particleBatches().size(), 1u);
    EXPECT_EQ(renderer.particleBatches()[0].textureKey, "qv/psx/star.png");
    EXPECT_EQ(renderer.particleBatches()[0].blend, engine::BlendFunc::ADDITIVE);
    std::vector<RecordedStep::Kind> kinds;
    for (const auto& step : renderer.steps()) {
        kinds.push_back(step.kind);
    }
    // The three kinds are not joined or regrouped: each command makes one step, in the order in
    // which draw() queued it.
    EXPECT_EQ(kinds, (std::vector<RecordedStep::Kind>{RecordedStep::Kind::Segments, RecordedStep::Kind::Label,
                                                      RecordedStep::Kind::Particles}));
}

}  // namespace
