/*
 * Checks the shapes that scenes and dialogs are built from: the scene wrapper, the full-screen
 * cover and the moving modal dialog. The fixture sets a screen wider than the 960 point layout, so
 * that offsets which would be zero on a 3:2 screen show up in the positions. SampleDialog is a
 * minimal dialog that opens the protected parts of ModalDialog to the test.
 */
#include "DialogModal.h"
#include "ModalDialog.h"
#include "SceneShape.h"
#include "game/support/game_fixture.h"

#include "engine/director.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

class ShapesTest : public testsupport::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // A wide screen: the layout sits 88.89 points in from the left.
        headless::setFrameSize(1280, 720);
        // The width is about 1137.78 points, and half of the 177.78 beyond the layout's 960 gives
        // the 88.89 on each side.
        headless::setDesignResolution(1280.0f * 640.0f / 720.0f, 640);
    }
};

TEST_F(ShapesTest, ASceneHoldsATransparentLayoutFrameAtTheOffsetsWhichHoldsTheLayer)
{
    engine::Layer* layer = engine::Layer::create();
    engine::Scene* scene = wrapInScene(layer);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* frame = dynamic_cast<engine::LayerColor*>(scene->getChildren().front());
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->getPositionX(), (1280.0f * 640.0f / 720.0f - 960.0f) / 2.0f, 1e-3f);
    EXPECT_EQ(frame->getPositionY(), 0.0f);
    EXPECT_EQ(frame->getContentSize(), engine::Size(960, 640));
    EXPECT_EQ(frame->getOpacity(), 0);
    EXPECT_EQ(layer->getParent(), frame);

    // No layer gives no scene, so a failed creation can be passed straight in.
    EXPECT_EQ(wrapInScene(nullptr), nullptr);
}

TEST_F(ShapesTest, AScreenCoverSpansTheDesignAreaAroundTheLayout)
{
    engine::LayerColor* cover = createScreenCover(engine::Color4B(0, 0, 0, 0));
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(cover->getContentSize(), design);
    // The negative offset cancels that of the layout frame, so a cover placed in the layout starts
    // at the left edge of the screen.
    EXPECT_EQ(cover->getPosition(), Vec2(-(design.width - 960.0f) / 2.0f, 0.0f));
}

class SampleDialog : public ModalDialog {
public:
    static SampleDialog* create() { return engine::createWithInit<SampleDialog>(); }
    // The order matters: _initShape sets up the content that the touch filter is added to, and its
    // failure ends init before the content is used.
    bool init() override
    {
        if (!_initShape()) {
            return false;
        }
        content->addChild(DialogModal::create());
        _dropIn();
        return true;
    }
    void close() { _slideOutAndRemove(); }
    engine::LayerColor* dimmer() const { return dimLayer; }
    engine::Layer* contentLayer() const { return content; }
};

TEST_F(ShapesTest, AModalDialogDropsInWithTwoBouncesAndLeavesUpwardsThenRemovesItself)
{
    // With steps of 0.01 s the frame counts below read as hundredths of a second: 30, 40, 46 and
    // 49 in total.
    headless::setFrameDt(1.0f / 100.0f);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    headless::step();
    SampleDialog* dialog = SampleDialog::create();
    scene->addChild(dialog);
    // It starts one full screen height above its place, with the dimmer still transparent.
    EXPECT_EQ(dialog->contentLayer()->getPosition(), Vec2(0, 640));
    EXPECT_EQ(dialog->dimmer()->getOpacity(), 0);

    struct Stop {
        int frames;
        float y;
    };
    // Cumulative times 0.3, 0.4, 0.46 and 0.49 s.
    for (const Stop& stop : {Stop{30, -40.0f}, Stop{10, 20.0f}, Stop{6, 10.0f}, Stop{3, 0.0f}}) {
        headless::step(stop.frames);
        EXPECT_NEAR(dialog->contentLayer()->getPositionY(), stop.y, 1e-3f) << "after " << headless::elapsed();
    }
    EXPECT_EQ(dialog->dimmer()->getOpacity(), 150);

    // The dialog takes itself out of the scene at the end; without this reference the getParent
    // check could touch a destroyed object. The release below balances it.
    dialog->retain();
    dialog->close();
    // Ten frames carry the content up and clear the dimmer; the removal follows in the next frame.
    headless::step(10);
    EXPECT_NEAR(dialog->contentLayer()->getPositionY(), 640.0f, 1e-3f);
    EXPECT_EQ(dialog->dimmer()->getOpacity(), 0);
    headless::step();
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

}  // namespace
