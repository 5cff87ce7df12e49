/*
 * Opens the paytable dialog for each machine and checks its pictures, its page turning and the two
 * ways to close it. Paytable::open adds the dialog to the stage's layer, waits for the drop-in and
 * returns a PaytableView, which finds the dialog's parts in the scene graph. The tests tap those
 * parts and compare the page on show with the list from expectedPages, counting button sounds to
 * tell taps that worked from taps that did nothing. The view keeps the dialog alive, so it can
 * still be examined after it has left the layer.
 */
#include "DialogModal.h"
#include "PaytableLayerEx.h"
#include "game/support/dialog_stage.h"

#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

const char* const kButtonSound = "qv/sfx/button";
// Long enough for the drop-in (0.49 s) to be over.
constexpr int kDropInFrames = 31;

// The pages have different positions, so turning a page has to place the new picture as well as
// swap it.
struct Page {
    std::string picture;
    Vec2 position;
};

// Machines 4, 7 and 8 have no third picture of their own and get three pages, the others four. The
// last page is the same picture for every machine. Machine 4 gives img_pt1_4, img_pt2_4 and
// img_pt4.
std::vector<Page> expectedPages(int machine)
{
    const std::string n = std::to_string(machine);
    std::vector<Page> pages{{"qv/gfx/img_pt1_" + n + ".png", {482.5f, 331}},
                            {"qv/gfx/img_pt2_" + n + ".png", {470.5f, 360.5f}}};
    if (machine != 4 && machine != 7 && machine != 8) {
        pages.push_back({"qv/gfx/img_pt3_" + n + ".png", {491.5f, 327.5f}});
    }
    pages.push_back({"qv/gfx/img_pt4.png", {477, 329.5f}});
    return pages;
}

// The dialog as the scene graph shows it: the dimmer, then the content with its pictures, its touch filter
// and its menu of close, back to game, previous and next.
struct PaytableView {
    // Relies on the order of the dialog's children, with the dimmer first and the content second.
    // The menu is found by its type, so its place among the content's children does not matter
    // here.
    explicit PaytableView(PaytableLayerEx* shown) : dialog(shown)
    {
        dimmer = dynamic_cast<engine::LayerColor*>(dialog->getChildren().at(0));
        content = dialog->getChildren().at(1);
        for (engine::Node* child : content->getChildren()) {
            if (auto* found = dynamic_cast<engine::Menu*>(child)) {
                menu = found;
            }
        }
    }
    // The index is the order in which the menu holds its buttons. An item of another type gives
    // null.
    engine::MenuItemSprite* item(int index) const
    {
        return dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().at(index));
    }
    engine::MenuItemSprite* close() const { return item(0); }
    engine::MenuItemSprite* backToGame() const { return item(1); }
    engine::MenuItemSprite* prev() const { return item(2); }
    engine::MenuItemSprite* next() const { return item(3); }
    // Looked up by its tag on every call and not stored, because the picture on show changes with
    // each turn of a page.
    engine::Sprite* page() const { return dynamic_cast<engine::Sprite*>(content->getChildByTag(100)); }

    // Holds a reference, so the dialog and the nodes behind the raw pointers below survive its
    // removal from the layer. Without it the checks after closing would read freed objects.
    engine::Retained<PaytableLayerEx> dialog;
    engine::LayerColor* dimmer = nullptr;
    engine::Node* content = nullptr;
    engine::Menu* menu = nullptr;
};

std::string imageOf(const engine::MenuItemSprite* item)
{
    return dynamic_cast<const engine::Sprite*>(item->getNormalImage())->getFrameName();
}

class Paytable : public testsupport::DialogStage {
protected:
    PaytableView open(int machine)
    {
        PaytableLayerEx* dialog = PaytableLayerEx::create(machine);
        layer->addChild(dialog);
        headless::step(kDropInFrames);
        return PaytableView(dialog);
    }

    // The page on show, and the previous and next buttons as they should be there.
    void expectPage(const PaytableView& view, const std::vector<Page>& pages, std::size_t index,
                    const std::string& label)
    {
        // A failure here leaves only this helper, before the null page is used. The test itself
        // goes on.
        ASSERT_NE(view.page(), nullptr) << label;
        EXPECT_EQ(view.page()->getFrameName(), pages[index].picture) << label;
        EXPECT_FALSE(view.page()->isEmpty()) << label;
        EXPECT_EQ(view.page()->getPosition(), pages[index].position) << label;
        // The first page has no previous button and the last no next. With three pages, index 2
        // gives 2 + 1 < 3, which is false, so next is hidden.
        EXPECT_EQ(view.prev()->isVisible(), index > 0) << label;
        EXPECT_EQ(view.next()->isVisible(), index + 1 < pages.size()) << label;
    }
};

TEST_F(Paytable, TheDialogShowsItsPicturesAndButtonsAndKeepsTheSceneFromTouches)
{
    const PaytableView view = open(1);
    ASSERT_NE(view.dimmer, nullptr);
    EXPECT_EQ(view.dimmer->getOpacity(), 150);
    EXPECT_EQ(view.content->getPosition(), Vec2(0, 0));

    const auto& children = view.content->getChildren();
    // Background, title, touch filter, menu and the page on show. The count is checked first
    // because the lines below index the list.
    ASSERT_EQ(children.size(), 5u);
    auto* background = dynamic_cast<engine::Sprite*>(children[0]);
    auto* title = dynamic_cast<engine::Sprite*>(children[1]);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(background->getFrameName(), "qv/gfx/img_dialog_bg.png");
    EXPECT_EQ(background->getPosition(), Vec2(477.5f, 324.5f));
    EXPECT_EQ(title->getFrameName(), "qv/gfx/img_paytable_title.png");
    EXPECT_EQ(title->getPosition(), Vec2(466.5f, 518.5f));
    EXPECT_NE(dynamic_cast<DialogModal*>(children[2]), nullptr);
    EXPECT_EQ(children[3], view.menu);
    EXPECT_EQ(view.menu->getPosition(), Vec2(0, 0));

    struct Button {
        const char* image;
        Vec2 position;
    };
    const Button buttons[] = {{"qv/gfx/btn_close.png", {781.5f, 550.5f}},
                              {"qv/gfx/btn_back2game.png", {481.5f, 135}},
                              {"qv/gfx/btn_prev.png", {278.5f, 135}},
                              {"qv/gfx/btn_next1.png", {682.5f, 135}}};
    ASSERT_EQ(view.menu->getChildrenCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(imageOf(view.item(i)), buttons[i].image);
        EXPECT_EQ(view.item(i)->getPosition(), buttons[i].position) << buttons[i].image;
    }
    EXPECT_FALSE(view.prev()->isVisible());
    EXPECT_TRUE(view.next()->isVisible());

    // The scene's button lies under the open dialog, so its tap counter has to stay at 0.
    tapOn(sceneButton);
    EXPECT_EQ(sceneButtonTaps, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Paytable, EveryMachinePagesToItsLastPictureAndBackWithTheEndsClamped)
{
    for (int machine = 1; machine <= 8; ++machine) {
        // Each machine starts on a new stage, since the sound count below begins at 0 again.
        restartStore();
        openStage();
        const std::vector<Page> pages = expectedPages(machine);
        // Checks the list's length on its own, so that a mistake in expectedPages does not shorten
        // the loops below unnoticed.
        ASSERT_EQ(pages.size(), machine == 4 || machine == 7 || machine == 8 ? 3u : 4u);
        const PaytableView view = open(machine);
        const std::string name = "machine " + std::to_string(machine);
        expectPage(view, pages, 0, name + " on opening");

        std::size_t sounds = 0;
        for (std::size_t index = 1; index < pages.size(); ++index) {
            tapOn(view.next());
            // The expected count is raised in the same check. The macro evaluates its arguments
            // once, so each tap adds exactly one.
            EXPECT_EQ(effectCount(kButtonSound), ++sounds) << name;
            expectPage(view, pages, index, name + " after next to page " + std::to_string(index + 1));
        }
        EXPECT_EQ(view.page()->getFrameName(), "qv/gfx/img_pt4.png") << name;

        // The hidden next button lies where it was; a tap there changes nothing and sounds nothing.
        const engine::Sprite* last = view.page();
        tapOn(view.next());
        headless::step();
        EXPECT_EQ(view.page(), last) << name;
        EXPECT_EQ(effectCount(kButtonSound), sounds) << name;
        expectPage(view, pages, pages.size() - 1, name + " after a tap on the hidden next button");

        // Counts down with an unsigned index by testing before the decrement. For four pages it
        // starts at 3 and the body runs with 2, 1 and 0, then stops without using a wrapped value.
        for (std::size_t index = pages.size() - 1; index-- > 0;) {
            tapOn(view.prev());
            EXPECT_EQ(effectCount(kButtonSound), ++sounds) << name;
            expectPage(view, pages, index, name + " after previous to page " + std::to_string(index + 1));
        }
        const engine::Sprite* first = view.page();
        tapOn(view.prev());
        headless::step();
        EXPECT_EQ(view.page(), first) << name;
        EXPECT_EQ(effectCount(kButtonSound), sounds) << name;
        expectPage(view, pages, 0, name + " after a tap on the hidden previous button");

        // Only one picture is ever on the content.
        std::size_t pictures = 0;
        // The lookup by tag returns a single child, so a picture left behind by a page turn would
        // go unnoticed there. Counting the tags finds it.
        for (const engine::Node* child : view.content->getChildren()) {
            pictures += child->getTag() == 100 ? 1 : 0;
        }
        EXPECT_EQ(pictures, 1u) << name;
        EXPECT_TRUE(log.lines().empty()) << name << ": " << (log.lines().empty() ? "" : log.lines().front());
    }
}

TEST_F(Paytable, CloseAndBackToGameSlideTheDialogOutAndRemoveIt)
{
    struct Case {
        const char* button;
        std::size_t sounds;
    };
    // Back to game closes and then sounds once more.
    for (const Case& c : {Case{"close", 1}, Case{"back to game", 2}}) {
        restartStore();
        openStage();
        const PaytableView view = open(5);
        // The name is made a std::string so that the text is compared and not the pointers.
        tapOn(std::string(c.button) == "close" ? view.close() : view.backToGame());
        EXPECT_EQ(effectCount(kButtonSound), c.sounds) << c.button;

        // The slide-out takes more than five steps and at most seven. After five the dialog is
        // still on the layer with its content already moving up, and after two more it is gone.
        headless::step(5);
        EXPECT_EQ(view.dialog->getParent(), layer) << c.button;
        EXPECT_GT(view.content->getPositionY(), 0.0f) << c.button;
        headless::step(2);
        EXPECT_EQ(view.dialog->getParent(), nullptr) << c.button;
        // The content ends 640 above its resting place and the dimmer has faded from 150 to 0.
        // Both are read from the dialog the view still holds.
        EXPECT_EQ(view.content->getPosition(), Vec2(0, 640)) << c.button;
        EXPECT_EQ(view.dimmer->getOpacity(), 0) << c.button;

        // The scene takes touches again.
        tapOn(sceneButton);
        EXPECT_EQ(sceneButtonTaps, 1) << c.button;
        // The sound count is unchanged, so the last tap reached the scene's button and none of the
        // dialog's.
        EXPECT_EQ(effectCount(kButtonSound), c.sounds) << c.button;
    }
}

}  // namespace
