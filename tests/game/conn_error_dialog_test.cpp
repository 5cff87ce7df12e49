/*
 * Opens the connection error dialog over a scene with a button of its own and checks its layout,
 * its hold on touches and its way back to the lobby. ConnErrorView looks up the parts of the
 * dialog by their place among the children, so the tests reach the buttons without help from the
 * dialog class. The drop-in is passed by stepping frames, and lobbyRuns then tells from the
 * running scene whether the lobby has taken over.
 */
#include "ConnErrorDialogEx.h"
#include "DialogModal.h"
#include "LobbyGrevo.h"
#include "game/support/dialog_stage.h"

#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"
#include "engine/transition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

constexpr int kDropInFrames = 31;

// The dialog as the scene graph shows it: the dimmer, then the content with the message, the menu of the
// close and OK buttons, and the touch filter.
struct ConnErrorView {
    // Relies on the order of the children: dimmer 0 and content 1 in the dialog, menu 1 in the
    // content. A part of another type leaves a null pointer, which the layout test asserts against
    // before using it.
    explicit ConnErrorView(ConnErrorDialogEx* shown) : dialog(shown)
    {
        dimmer = dynamic_cast<engine::LayerColor*>(dialog->getChildren().at(0));
        content = dialog->getChildren().at(1);
        menu = dynamic_cast<engine::Menu*>(content->getChildren().at(1));
    }
    engine::MenuItemSprite* button(std::size_t index) const
    {
        return dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().at(index));
    }
    engine::MenuItemSprite* close() const { return button(0); }
    engine::MenuItemSprite* ok() const { return button(1); }

    // Held by reference because the dialog leaves with its scene, and a test still asks for its
    // parent after that.
    engine::Retained<ConnErrorDialogEx> dialog;
    engine::LayerColor* dimmer = nullptr;
    engine::Node* content = nullptr;
    engine::Menu* menu = nullptr;
};

// Expects a MenuItemSprite whose normal image is a Sprite; the casts are not checked, so anything
// else would be a null access.
std::string imageOf(const engine::Node* item)
{
    return dynamic_cast<const engine::Sprite*>(dynamic_cast<const engine::MenuItemSprite*>(item)->getNormalImage())
        ->getFrameName();
}

class ConnErrorDialog : public testsupport::DialogStage {
protected:
    // Steps no frame, so the caller gets the dialog at the start of its entrance and decides how
    // far to let it run.
    ConnErrorView open(int code = 0)
    {
        ConnErrorDialogEx* dialog = ConnErrorDialogEx::create(code);
        EXPECT_NE(dialog, nullptr);
        layer->addChild(dialog);
        return ConnErrorView(dialog);
    }

    // True once the running scene is no transition and holds one child, whose first child is the
    // lobby. The counts are tested before the indexing, so a scene of another shape gives false.
    static bool lobbyRuns()
    {
        engine::Scene* scene = headless::runningScene();
        return dynamic_cast<engine::TransitionScene*>(scene) == nullptr && scene->getChildrenCount() == 1 &&
               scene->getChildren()[0]->getChildrenCount() > 0 &&
               dynamic_cast<LobbyGrevo*>(scene->getChildren()[0]->getChildren()[0]) != nullptr;
    }
};

TEST_F(ConnErrorDialog, ShowsItsMessageAndTwoButtonsOverADimmedScreen)
{
    const ConnErrorView view = open(7);
    EXPECT_EQ(view.dialog->getCode(), 7);
    headless::step(kDropInFrames);
    ASSERT_NE(view.dimmer, nullptr);
    EXPECT_EQ(view.dimmer->getOpacity(), 150);
    EXPECT_EQ(view.content->getPosition(), Vec2(0, 0));

    const auto& children = view.content->getChildren();
    // Message, menu and touch filter, in this order; the assertion guards the indexing below.
    ASSERT_EQ(children.size(), 3u);
    auto* message = dynamic_cast<engine::Sprite*>(children[0]);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getFrameName(), "qv/gfx/img_conn_error.png");
    EXPECT_EQ(message->getPosition(), Vec2(476.5f, 371.5f));
    ASSERT_NE(view.menu, nullptr);
    EXPECT_EQ(view.menu->getPosition(), Vec2(0, 0));
    EXPECT_NE(dynamic_cast<DialogModal*>(children[2]), nullptr);

    ASSERT_EQ(view.menu->getChildrenCount(), 2u);
    EXPECT_EQ(imageOf(view.close()), "qv/gfx/btn_close.png");
    EXPECT_EQ(view.close()->getPosition(), Vec2(833, 578));
    EXPECT_EQ(imageOf(view.ok()), "qv/gfx/btn_ok.png");
    EXPECT_EQ(view.ok()->getPosition(), Vec2(474.5f, 292.5f));
    EXPECT_TRUE(onlySavesAndMessagesLogged()) << "every picture found";
}

TEST_F(ConnErrorDialog, TouchesOutsideItsButtonsReachNothingAlsoDuringTheEntrance)
{
    const ConnErrorView view = open();
    // Runs 42 times, for the 31 frames of the entrance and 11 after it, with a tap on the scene's
    // button and one near the corner before each frame.
    for (int frame = 0; frame <= kDropInFrames + 10; ++frame) {
        tapOn(sceneButton);
        headless::tap({5.0f, 5.0f});
        headless::step();
    }
    EXPECT_EQ(sceneButtonTaps, 0);
    EXPECT_EQ(effectCount("qv/sfx/button"), 0u);
    EXPECT_FALSE(lobbyRuns());
    EXPECT_EQ(view.dialog->getParent(), layer);
}

TEST_F(ConnErrorDialog, EitherButtonPlaysTheButtonSoundAndShowsTheLobbyAtOnce)
{
    for (const std::size_t button : {0u, 1u}) {
        SCOPED_TRACE(button == 0 ? "close" : "OK");
        // The previous round ended in the lobby, so each button needs a new store and stage.
        restartStore();
        openStage();
        const ConnErrorView view = open();
        headless::step(kDropInFrames);
        tapOn(view.button(button));
        EXPECT_EQ(effectCount("qv/sfx/button"), 1u);
        // The tap alone does not swap the scene; that happens in the following frame.
        EXPECT_FALSE(lobbyRuns());
        headless::step();
        EXPECT_TRUE(lobbyRuns()) << "the lobby in place of the scene, without a transition";
        EXPECT_EQ(view.dialog->getParent(), nullptr) << "gone with the scene it was shown over";
    }
}

TEST_F(ConnErrorDialog, ItsButtonsWorkWhileItIsStillDroppingIn)
{
    const ConnErrorView view = open();
    // 26 of the 31 frames have passed, so the entrance is not over when OK is tapped.
    headless::step(kDropInFrames - 5);
    tapOn(view.ok());
    EXPECT_EQ(effectCount("qv/sfx/button"), 1u);
    headless::step();
    EXPECT_TRUE(lobbyRuns());
}

}  // namespace
