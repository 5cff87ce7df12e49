// Small scenes drawn offscreen and compared with their committed golden images.
#include "render_goldens.h"
#include "gl_test_support.h"

#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/gl_facade.h"
#include "engine/gl_view.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;
using render_test::GLTest;
using render_test::matchesGolden;
using render_test::Picture;

using GoldenSceneTest = GLTest;

// The position is in the parent's coordinates. The sprite is returned so that a test can still set
// its transform or colour before the frame is drawn.
engine::Sprite* addSprite(engine::Node* parent, const std::string& file, const Vec2& position)
{
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

engine::LayerColor* addLayer(engine::Node* parent, Color4B color, float width, float height, const Vec2& position)
{
    engine::LayerColor* layer = engine::LayerColor::create(color, width, height);
    layer->setPosition(position);
    parent->addChild(layer);
    return layer;
}

// Clips its children to its own rect (position and content size, in design units), the way the reels clip
// their columns: a custom command switches the scissor on before the children and off after them.
class ClippingNode : public engine::Node {
public:
    static ClippingNode* create(const engine::Rect& rect)
    {
        auto* node = engine::createWithInit<ClippingNode>();
        node->setPosition(rect.origin);
        node->setContentSize(rect.size);
        return node;
    }
    // The clip covers the children only while their commands run between the two added here. Both
    // take this node's global Z order, so the result relies on commands of equal order running in
    // the order they were added.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t parentFlags) override
    {
        // Only the origin is taken to world space. The size stays the plain content size, so
        // scaling or turning this node or a parent does not reshape the clip.
        const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
        const engine::Size size = getContentSize();
        // The callback runs when the renderer reaches the command, after visit has returned, so it
        // holds copies of the origin and size rather than references to locals.
        begin_.init(getGlobalZOrder(), [origin, size] {
            engine::gl::enableScissorTest();
            engine::Director::getInstance()->getOpenGLView()->setScissorInPoints(origin.x, origin.y, size.width,
                                                                                  size.height);
        });
        renderer->addCommand(&begin_);
        Node::visit(renderer, parentTransform, parentFlags);
        // Without this the scissor would stay on for whatever is drawn after this node, such as
        // the sprite beside the column in the clipping test.
        end_.init(getGlobalZOrder(), [] { engine::gl::disableScissorTest(); });
        renderer->addCommand(&end_);
    }

private:
    // The renderer is handed the addresses of these commands, so they are members that outlive
    // visit, not locals.
    engine::CustomCommand begin_;
    engine::CustomCommand end_;
};

TEST_F(GoldenSceneTest, SpritesWithAnchorRotationScaleOpacityAndTint)
{
    ASSERT_TRUE(startSurface(160, 120, 160, 120));
    writePicture("quadrants.png", render_test::quadrantPicture(32, 32));
    engine::Scene* scene = startScene();
    // The grey spans x 100 to 160 and y 70 to 120. The faded sprite, anchored by its top right
    // corner at (152, 112), covers 120 to 152 by 80 to 112, so it blends with grey throughout and
    // not with the clear colour.
    addLayer(scene, Color4B(96, 96, 96, 255), 60, 50, {100, 70});

    engine::Sprite* corner = addSprite(scene, "quadrants.png", {8, 8});
    corner->setAnchorPoint({0, 0});
    engine::Sprite* turned = addSprite(scene, "quadrants.png", {70, 60});
    turned->setRotation(30);
    turned->setScale(1.5f);
    engine::Sprite* faded = addSprite(scene, "quadrants.png", {152, 112});
    faded->setAnchorPoint({1, 1});
    faded->setOpacity(160);
    engine::Sprite* tinted = addSprite(scene, "quadrants.png", {130, 32});
    tinted->setColor(Color3B(255, 160, 0));
    // The mirroring is combined with a rotation, so the golden also fixes the order in which the
    // two are applied.
    tinted->setScaleX(-1.0f);
    tinted->setRotation(-15);

    EXPECT_TRUE(matchesGolden("sprite_transforms", drawFrame()));
}

TEST_F(GoldenSceneTest, FramesOfASheetUprightTurnedAndTrimmed)
{
    ASSERT_TRUE(startSurface(128, 64, 128, 64));
    const Picture picture = render_test::quadrantPicture(32, 24);
    // The upright picture takes x 0 to 32, the turned one, now 24 x 32, takes 40 to 64, and the
    // small one 72 to 88. The gaps keep neighbouring frames from touching.
    Picture packed(96, 48);
    packed.place(picture, 0, 0);
    packed.place(picture.turnedClockwise(), 40, 0);
    packed.place(render_test::quadrantPicture(16, 12), 72, 0);
    writePicture("sheet.png", packed);
    // The rect gives the upright size even for a rotated frame: turned.png says 32 x 24 although
    // it fills 24 x 32 on the sheet. The offset moves a trimmed frame's centre away from the
    // centre of its 32 x 24 source.
    const auto entry = [](const std::string& name, const std::string& rect, bool rotated, const std::string& offset) {
        return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
               (rotated ? "<true/>" : "<false/>") +
               "<key>sourceColorRect</key><string>{{0,0},{32,24}}</string><key>sourceSize</key>"
               "<string>{32,24}</string></dict>";
    };
    writeFile("sheet.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
                  entry("upright.png", "{{0,0},{32,24}}", false, "{0,0}") +
                  entry("turned.png", "{{40,0},{32,24}}", true, "{0,0}") +
                  entry("trimmed.png", "{{72,0},{16,12}}", false, "{4,-3}") +
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n");
    // Both sheet.png and the plist naming it have to be written before this load, and the frames
    // loaded before sprites ask for them by name.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    engine::Scene* scene = startScene();
    const char* frames[] = {"upright.png", "turned.png", "trimmed.png"};
    float x = 24;
    for (const char* name : frames) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
        sprite->setPosition(x, 32);
        scene->addChild(sprite);
        x += 40;
    }

    const render_gl::RgbImage frame = drawFrame();
    EXPECT_TRUE(matchesGolden("sheet_frames", frame));
    // A frame stored turned shows exactly as the upright one.
    for (int y = 20; y < 44; ++y) {
        // The upright sprite is 32 x 24 and centred on (24, 32), so it fills columns 8 to 39 and
        // rows 20 to 43. The turned one is centred 40 columns further right.
        for (int column = 8; column < 40; ++column) {
            const std::uint8_t* upright = frame.at(column, y);
            const std::uint8_t* turnedBack = frame.at(column + 40, y);
            // Stops at the first differing pixel, which names the place and avoids up to 768
            // failures for one fault.
            ASSERT_TRUE(std::equal(upright, upright + 3, turnedBack)) << "at " << column << ", " << y;
        }
    }
}

TEST_F(GoldenSceneTest, ColourLayersNestedFadedAndTurnedAboutTheirMiddle)
{
    ASSERT_TRUE(startSurface(160, 120, 160, 120));
    engine::Scene* scene = startScene();
    addLayer(scene, Color4B(20, 30, 90, 255), 160, 120, {0, 0});
    engine::LayerColor* red = addLayer(scene, Color4B(200, 30, 30, 255), 60, 40, {10, 10});
    // A child of the red layer, so its (5, 5) counts from red's corner and it lands at (15, 15) on
    // the screen.
    addLayer(red, Color4B(255, 255, 255, 255), 20, 20, {5, 5});
    // Covers x 40 to 100 and y 30 to 70, overlapping red in 40 to 70 by 30 to 50. The half opacity
    // is thus seen over red and over the blue background in one layer.
    addLayer(scene, Color4B(30, 220, 60, 128), 60, 40, {40, 30});
    // Its middle is at (120, 80). Scaled about that point, the 40 x 40 square shrinks to 30 x 30
    // and spans 105 to 135 by 65 to 95 before it is turned.
    engine::LayerColor* turned = addLayer(scene, Color4B(250, 210, 40, 255), 40, 40, {100, 60});
    turned->setScale(0.75f);
    turned->setRotation(20);

    EXPECT_TRUE(matchesGolden("color_layers", drawFrame()));
}

TEST_F(GoldenSceneTest, DrawNodeSegmentsWithRoundEnds)
{
    ASSERT_TRUE(startSurface(160, 120, 160, 120));
    engine::Scene* scene = startScene();
    engine::DrawNode* line = engine::DrawNode::create();
    const Vec2 points[] = {{10, 30}, {40, 90}, {80, 30}, {120, 90}, {150, 60}};
    // Neighbouring points are joined, so five points give four segments whose round ends meet at
    // the corners.
    for (std::size_t i = 0; i + 1 < std::size(points); ++i) {
        line->drawSegment(points[i], points[i + 1], 3, engine::Color4F(1.0f, 0.85f, 0.1f, 1.0f));
    }
    // Half transparent and drawn after the zigzag, so the places where it crosses show blending
    // within one node.
    line->drawSegment({20, 100}, {140, 15}, 8, engine::Color4F(0.2f, 0.6f, 1.0f, 0.5f));
    // Both ends are the same point. With no length there is no direction to work from, and only
    // the round ends remain, as a dot.
    line->drawSegment({30, 15}, {30, 15}, 6, engine::Color4F(1.0f, 0.2f, 0.2f, 1.0f));
    scene->addChild(line);
    engine::DrawNode* turned = engine::DrawNode::create();
    // Laid evenly around the node's origin, so the rotation turns it about its own middle. The
    // uneven scale also squeezes its round ends.
    turned->drawSegment({-20, 0}, {20, 0}, 4, engine::Color4F(0.9f, 0.9f, 0.9f, 1.0f));
    turned->setPosition(120, 25);
    turned->setRotation(-30);
    turned->setScaleX(0.5f);
    scene->addChild(turned);

    EXPECT_TRUE(matchesGolden("segments", drawFrame()));
}

TEST_F(GoldenSceneTest, AColumnOfSpritesClippedByTheScissor)
{
    // Design 160 x 120 on 240 x 180 pixels: the clip is scaled to pixels.
    ASSERT_TRUE(startSurface(240, 180, 160, 120));
    writePicture("cell.png", render_test::quadrantPicture(36, 28));
    engine::Scene* scene = startScene();
    // At 1.5 pixels to a design unit, this clip is x 90 to 150 and y 30 to 150 in pixels.
    ClippingNode* reel = ClippingNode::create(engine::Rect(60, 20, 40, 80));
    scene->addChild(reel);
    const Color3B tints[] = {{255, 255, 255}, {255, 120, 120}, {120, 255, 120}, {120, 120, 255}, {255, 255, 120}};
    for (int i = 0; i < 5; ++i) {
        // The cells are 28 high with centres 30 apart, from -10 to 110, in a clip running from 0
        // to 80. The first shows only its top 4 units, the second and third are whole, the fourth
        // is cut at its middle and the fifth starts at 96, wholly outside.
        engine::Sprite* cell = addSprite(reel, "cell.png", {20, -10.0f + 30.0f * i});
        cell->setColor(tints[i]);
    }
    // Outside the clipping node: drawn whole.
    addSprite(scene, "cell.png", {130, 100});

    EXPECT_TRUE(matchesGolden("clipped_column", drawFrame()));
}

TEST_F(GoldenSceneTest, NodesTurnedInThreeDimensionsByTheirOrbitState)
{
    ASSERT_TRUE(startSurface(160, 80, 160, 80));
    writePicture("quadrants.png", render_test::quadrantPicture(40, 40));
    engine::Scene* scene = startScene();
    // The first two states differ only in their second value and the last uses the third instead,
    // so each of the two is seen on its own.
    const engine::OrbitState orbits[] = {{1, 30, 0}, {1, 60, 0}, {1, 0, 45}};
    float x = 30;
    for (const engine::OrbitState& orbit : orbits) {
        addSprite(scene, "quadrants.png", {x, 40})->setOrbitState(orbit);
        x += 50;
    }

    EXPECT_TRUE(matchesGolden("orbit", drawFrame()));
}

TEST_F(GoldenSceneTest, BitmapFontAndSystemFontLabels)
{
    ASSERT_TRUE(startSurface(200, 120, 200, 120));
    // The stand-in set's fonts, rendered from DejaVu Sans Bold by the resource tool.
    engine::FileUtils::getInstance()->addSearchPathBack(GAME_RESOURCE_ROOT);
    engine::Scene* scene = startScene();
    // The font files are found through the search path added above, so the labels have to be
    // created after it.
    engine::Label* money = engine::Label::createWithBMFont("1,234,567", "qv/fnt/fnt5.fnt");
    money->setAnchorPoint({0, 0});
    money->setPosition(6, 88);
    scene->addChild(money);
    engine::Label* centred =
        engine::Label::createWithBMFont("Big Win\nx50", "qv/fnt/fnt12.fnt", 0, engine::TextHAlignment::CENTER);
    centred->setPosition(70, 50);
    centred->setColor(Color3B(120, 255, 160));
    centred->setOpacity(200);
    centred->setRotation(-8);
    scene->addChild(centred);
    engine::Label* plain = engine::Label::createWithSystemFont("Paytable 50x", "Arial", 14);
    plain->setAnchorPoint({0, 0});
    plain->setPosition(92, 8);
    plain->setColor(Color3B(255, 220, 120));
    scene->addChild(plain);
    // Checked before the comparison, so that a bitmap font that gave no text fails here and not as
    // an unexplained image difference.
    ASSERT_FALSE(money->isEmpty());
    ASSERT_FALSE(centred->isEmpty());

    EXPECT_TRUE(matchesGolden("labels", drawFrame()));
}

TEST_F(GoldenSceneTest, BarProgressTimersShowTheFilledPartOfTheirSprite)
{
    ASSERT_TRUE(startSurface(160, 60, 160, 60));
    writePicture("bar.png", render_test::quadrantPicture(40, 40));
    engine::Scene* scene = startScene();
    // A rate of 0 leaves that axis at full size. On the 40 x 40 bar the first timer shows a strip
    // 16 wide and full height, the second one 30 high and full width.
    const struct {
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
    } timers[] = {
        {{0, 0.5f}, {1, 0}, 40},      // grows from the left
        {{0.5f, 0}, {0, 1}, 75},      // grows from the bottom
        {{0.15f, 0.5f}, {1, 0}, 60},  // around 15 %, then from the left end
    };
    float x = 30;
    for (const auto& t : timers) {
        engine::ProgressTimer* timer = engine::ProgressTimer::create(engine::Sprite::create("bar.png"));
        timer->setType(engine::ProgressTimer::Type::BAR);
        timer->setMidpoint(t.midpoint);
        timer->setBarChangeRate(t.rate);
        // For the last timer, 60 % centred on 0.15 would run from -0.15 to 0.45. Shifted back to
        // the left end it shows 0 to 0.6, which is 24 of the 40 units.
        timer->setPercentage(t.percentage);
        timer->setPosition(x, 30);
        scene->addChild(timer);
        x += 50;
    }

    EXPECT_TRUE(matchesGolden("progress_timers", drawFrame()));
}

}  // namespace
