/*
 * Checks when the prompt to rate the game appears, what its two buttons do and how launches bring
 * it back. Two stored values decide this: rate_counter, which rises with launches, and rate_bool,
 * which ends the prompting once it is true. Tests set both through setPrompt, or let launch run
 * the application's start-up code on the saved store, and then ask RateDialogEx::openIfDue for a
 * dialog. RateView finds the parts of an opened dialog and keeps it alive, so that its removal can
 * be checked.
 */
#include "DialogModal.h"
#include "GameApplication.h"
#include "RateDialogEx.h"
#include "game/support/dialog_stage.h"

#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/ref.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

const char* const kButtonSound = "qv/sfx/button";
constexpr int kDropInFrames = 31;
// Where the machine scenes put the prompt, above their big-win dialog.
constexpr int kPromptZ = 10;

engine::SettingsStore* store()
{
    return engine::SettingsStore::getInstance();
}

// The dialog as the scene graph shows it: the dimmer, then the content with the picture, the menu of
// no thanks and rate it, and the touch filter.
struct RateView {
    // Takes the dialog's parts by position: dimmer and content, and within the content the menu as
    // second child. A change in the order in which the dialog adds them has to be made here too.
    explicit RateView(RateDialogEx* shown) : dialog(shown)
    {
        dimmer = dynamic_cast<engine::LayerColor*>(dialog->getChildren().at(0));
        content = dialog->getChildren().at(1);
        menu = dynamic_cast<engine::Menu*>(content->getChildren().at(1));
    }
    // The menu holds no thanks first and rate it second.
    engine::MenuItemSprite* noThanks() const
    {
        return dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().at(0));
    }
    engine::MenuItemSprite* rateIt() const { return dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().at(1)); }

    // Keeps the dialog alive after no thanks removes it, so getParent() and the content's last
    // position can still be read.
    engine::Retained<RateDialogEx> dialog;
    engine::LayerColor* dimmer = nullptr;
    engine::Node* content = nullptr;
    engine::Menu* menu = nullptr;
};

// The item must be a MenuItemSprite with a Sprite as its normal image, since the results of both
// casts are used directly.
std::string imageOf(const engine::Node* item)
{
    return dynamic_cast<const engine::Sprite*>(dynamic_cast<const engine::MenuItemSprite*>(item)->getNormalImage())
        ->getFrameName();
}

class RateDialog : public testsupport::DialogStage {
protected:
    // The counter is deleted first, so that an empty optional leaves the key absent, which is a
    // different case from a stored 0. rate_bool is written in either case.
    void setPrompt(std::optional<int> counter, bool rated)
    {
        store()->deleteValueForKey("rate_counter");
        if (counter) {
            store()->setIntegerForKey("rate_counter", *counter);
        }
        store()->setBoolForKey("rate_bool", rated);
        store()->flush();
    }

    // Call it only when setPrompt has made the prompt due and none is open on the layer, because
    // RateView reads the dialog's children at once. The check for null reports a failure but does
    // not end the function, which has to return a view.
    RateView openDue()
    {
        RateDialogEx* dialog = RateDialogEx::openIfDue(layer, kPromptZ);
        EXPECT_NE(dialog, nullptr);
        headless::step(kDropInFrames);
        return RateView(dialog);
    }

    // A new process: the store as saved, the launch counted, and a fresh scene to open the prompt in.
    void launch()
    {
        // The order matters: the launch has to be counted on the reopened store, and the scene
        // comes after it so that openIfDue sees the new count. The inner block destroys the
        // application before the stage is opened.
        restartStore();
        {
            GameApplication app;
            app.applicationDidFinishLaunching();
        }
        openStage();
    }
};

TEST_F(RateDialog, ThePromptIsDueFromTheSixthLaunchUntilThePlayerRated)
{
    struct Case {
        std::optional<int> counter;
        bool rated;
        bool due;
    };
    // The counter has to reach 6, and a missing counter behaves like 0. Once rated, neither 6 nor
    // 7 makes the prompt due.
    const Case cases[] = {
        {std::nullopt, false, false}, {0, false, false}, {5, false, false}, {6, false, true},
        {7, false, true},             {6, true, false},  {7, true, false},
    };
    for (const Case& c : cases) {
        // A new stage for each case, because a dialog still open on the layer would make openIfDue
        // return null even when the prompt is due.
        restartStore();
        openStage();
        setPrompt(c.counter, c.rated);
        const std::string label = (c.counter ? std::to_string(*c.counter) : "no counter") + (c.rated ? ", rated" : "");
        EXPECT_EQ(RateDialogEx::isDue(), c.due) << label;
        RateDialogEx* dialog = RateDialogEx::openIfDue(layer, kPromptZ);
        // openIfDue has to agree with isDue: it returns a dialog in exactly the cases that are
        // due.
        EXPECT_EQ(dialog != nullptr, c.due) << label;
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->getParent(), layer) << label;
            EXPECT_EQ(dialog->getLocalZOrder(), kPromptZ) << label;
            EXPECT_TRUE(RateDialogEx::isOpenIn(layer)) << label;
        }
    }
}

TEST_F(RateDialog, ASecondReasonToPromptWhileOneIsOpenAddsNoSecondDialog)
{
    setPrompt(7, false);
    const RateView first = openDue();
    // The stored values still make the prompt due, so this null comes from the dialog already open
    // on the layer.
    EXPECT_EQ(RateDialogEx::openIfDue(layer, kPromptZ), nullptr);
    std::size_t dialogs = 0;
    for (const engine::Node* child : layer->getChildren()) {
        dialogs += dynamic_cast<const RateDialogEx*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1u);

    // No thanks also sets the counter back to 0, which is why the prompt has to be made due again
    // further down.
    tapOn(first.noThanks());
    headless::step(7);
    EXPECT_FALSE(RateDialogEx::isOpenIn(layer));
    // Due again (as at the sixth launch after): the prompt opens once more.
    setPrompt(6, false);
    EXPECT_NE(RateDialogEx::openIfDue(layer, kPromptZ), nullptr);

    // Another layer (the next scene's, made while this one still runs) gets its own.
    engine::Layer* next = engine::Layer::create();
    // The first layer has a dialog open at this point, so the limit of one applies to each layer
    // and not to the whole game. Without a layer nothing is opened, although the prompt is still
    // due.
    EXPECT_NE(RateDialogEx::openIfDue(next, kPromptZ), nullptr);
    EXPECT_EQ(RateDialogEx::openIfDue(nullptr, kPromptZ), nullptr);
}

TEST_F(RateDialog, TheDialogShowsItsPictureAndTwoButtonsAndKeepsTheSceneFromTouches)
{
    setPrompt(6, false);
    const RateView view = openDue();
    ASSERT_NE(view.dimmer, nullptr);
    EXPECT_EQ(view.dimmer->getOpacity(), 150);
    EXPECT_EQ(view.content->getPosition(), Vec2(0, 0));

    const auto& children = view.content->getChildren();
    // Picture, menu and touch filter. The size is checked before the children are indexed.
    ASSERT_EQ(children.size(), 3u);
    auto* background = dynamic_cast<engine::Sprite*>(children[0]);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getFrameName(), "qv/gfx/img_rate_bg.png");
    EXPECT_EQ(background->getPosition(), Vec2(470, 399.5f));
    ASSERT_NE(view.menu, nullptr);
    EXPECT_EQ(view.menu->getPosition(), Vec2(0, 0));
    EXPECT_NE(dynamic_cast<DialogModal*>(children[2]), nullptr);

    // No close button: no thanks and rate it are all there is.
    ASSERT_EQ(view.menu->getChildrenCount(), 2u);
    EXPECT_EQ(imageOf(view.noThanks()), "qv/gfx/btn_nothanks.png");
    EXPECT_EQ(view.noThanks()->getPosition(), Vec2(332.5f, 300));
    EXPECT_EQ(imageOf(view.rateIt()), "qv/gfx/btn_rateit.png");
    EXPECT_EQ(view.rateIt()->getPosition(), Vec2(595.5f, 300));

    // The tap falls on the scene's button below the dialog and must not reach it.
    tapOn(sceneButton);
    EXPECT_EQ(sceneButtonTaps, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RateDialog, RateItSendsThePlayerToTheStoreEachTimeAndEndsThePromptingForGood)
{
    setPrompt(7, false);
    const RateView view = openDue();
    // The messages add up, so the first tap leaves one and the second two. Being rated already
    // does not keep the button from sending again.
    for (std::size_t taps = 1; taps <= 2; ++taps) {
        tapOn(view.rateIt());
        const auto sent = host.named("goAppStore");
        ASSERT_EQ(sent.size(), taps);
        EXPECT_FALSE(sent.back().hasParams);
        EXPECT_EQ(effectCount(kButtonSound), taps);
        EXPECT_TRUE(store()->getBoolForKey("rate_bool", false));
    }
    EXPECT_EQ(host.messages().size(), 2u);
    // Rate it leaves the dialog open: only no thanks closes it.
    headless::step(60);
    EXPECT_EQ(view.dialog->getParent(), layer);
    EXPECT_EQ(view.content->getPosition(), Vec2(0, 0));

    tapOn(view.noThanks());
    headless::step(7);
    EXPECT_EQ(view.dialog->getParent(), nullptr);

    // Eight launches go past the six that would bring the prompt back for a player who had not
    // rated. The counter stays at 0, so launches are no longer counted once rate_bool is true. The
    // default of -1 tells a stored 0 from a missing key.
    for (int launches = 1; launches <= 8; ++launches) {
        launch();
        EXPECT_TRUE(store()->getBoolForKey("rate_bool", false)) << "launch " << launches;
        EXPECT_EQ(store()->getIntegerForKey("rate_counter", -1), 0) << "launch " << launches;
        EXPECT_EQ(RateDialogEx::openIfDue(layer, kPromptZ), nullptr) << "launch " << launches;
    }
}

TEST_F(RateDialog, NoThanksClosesTheDialogAndThePromptReturnsAtTheSixthLaunchAfter)
{
    setPrompt(7, false);
    const RateView view = openDue();
    tapOn(view.noThanks());
    EXPECT_EQ(effectCount(kButtonSound), 1u);
    // The counter falls from 7 to 0 at the tap itself, before the dialog has slid out.
    EXPECT_EQ(store()->getIntegerForKey("rate_counter", -1), 0);
    // Declining does not count as rating. With true as the default, the false has to come from the
    // store.
    EXPECT_FALSE(store()->getBoolForKey("rate_bool", true));
    EXPECT_TRUE(host.messages().empty());

    // Five steps leave the dialog on its layer and two more remove it.
    headless::step(5);
    EXPECT_EQ(view.dialog->getParent(), layer);
    headless::step(2);
    EXPECT_EQ(view.dialog->getParent(), nullptr);
    EXPECT_EQ(view.content->getPosition(), Vec2(0, 640));
    EXPECT_EQ(view.dimmer->getOpacity(), 0);
    tapOn(sceneButton);
    EXPECT_EQ(sceneButtonTaps, 1);

    // Starting from 0, each launch adds one, so the counter equals the loop's number. At 5 the
    // prompt is still not due.
    for (int launches = 1; launches <= 5; ++launches) {
        launch();
        EXPECT_EQ(store()->getIntegerForKey("rate_counter", -1), launches);
        EXPECT_EQ(RateDialogEx::openIfDue(layer, kPromptZ), nullptr) << "launch " << launches;
    }
    // The sixth launch raises the counter to 6, the first value at which the prompt is due.
    launch();
    EXPECT_NE(RateDialogEx::openIfDue(layer, kPromptZ), nullptr) << "the sixth launch";
}

}  // namespace
