/*
 * Drives the touch filter of a dialog with simulated fingers and checks who receives each touch.
 * The filter listens ahead of the scene, offers a new touch to the menus on its allow list, and
 * passes later moves, ends and cancels to the menus that took it. A touch that no allowed menu
 * took is swallowed and reported to the delegate when it ends or is cancelled. Most tests build a
 * dialog through the fixture, tap at fixed points and compare the counters of buttons and
 * delegates. Further tests cover stacked filters, several fingers at once, and menus or dialogs
 * destroyed while the filter is in use.
 */
#include "DialogModal.h"
#include "game/support/game_fixture.h"

#include "engine/director.h"
#include "engine/event.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/menu_item.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"
#include "engine/touch.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

// The points lie far enough apart that the 60 x 40 buttons centred on the first three do not
// overlap, and the last one is outside all of them.
const Vec2 kSceneButton(100, 100);
const Vec2 kAllowedButton(400, 300);
const Vec2 kOtherButton(600, 300);
const Vec2 kNowhere(800, 550);

// Counts the calls instead of acting on them, so a test can tell one report from two.
class RecordingDelegate final : public DialogDelegate {
public:
    void onNoTouches() override { ++noTouches; }
    void onDismiss() override { ++dismissed; }
    int noTouches = 0;
    int dismissed = 0;
};

// A 60 x 40 button centred on a point, alone in its own menu, counting its activations.
struct Button {
    engine::Menu* menu = nullptr;
    engine::MenuItem* item = nullptr;
    int taps = 0;
};

class DialogModalTest : public testsupport::GameTest {
protected:
    // The base fixture comes up first, and the scene runs for one step before its button is added.
    void SetUp() override
    {
        GameTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        headless::step();
        addButton(sceneButton, scene, kSceneButton);
    }

    void TearDown() override
    {
        // Both delegates are checked after every test of this fixture, so a dismissal fails the
        // test even where its body does not look for one.
        for (const RecordingDelegate* recorded : {&delegate, &otherDelegate}) {
            EXPECT_EQ(recorded->dismissed, 0) << "the filter never dismisses";
        }
        GameTest::TearDown();
    }

    static void addButton(Button& button, engine::Node* parent, const Vec2& centre)
    {
        // The callback keeps a reference to the Button, which must therefore outlive any tap on
        // the item. Calling this again for the same Button replaces its menu and item but leaves
        // the tap count, so tests that loop over dialogs reset it themselves.
        button.item = engine::MenuItem::create([&button](engine::Ref*) { ++button.taps; });
        button.item->setContentSize(engine::Size(60, 40));
        button.item->setPosition(centre);
        button.menu = engine::Menu::create(button.item);
        parent->addChild(button.menu);
    }

    // A dialog on the scene: its filter first, then an allowed button and perhaps a button it does not allow.
    DialogModal* openDialog(Button& allowedButton, const Vec2& at, RecordingDelegate* dialogDelegate,
                            Button* otherButton = nullptr)
    {
        engine::Layer* dialog = engine::Layer::create();
        scene->addChild(dialog);
        DialogModal* filter = DialogModal::create();
        dialog->addChild(filter);
        addButton(allowedButton, dialog, at);
        // The allow list takes whole menus, not items. The other button stays off the list
        // although it sits in the same dialog, which is how a test gets a button that is visible
        // but blocked.
        filter->addAllow(allowedButton.menu);
        if (otherButton != nullptr) {
            addButton(*otherButton, dialog, kOtherButton);
        }
        filter->setDialogDelegate(dialogDelegate);
        // Tests close the dialog through the parent of the returned filter, which removes the
        // layer together with the filter and its menus.
        return filter;
    }

    engine::Scene* scene = nullptr;
    Button sceneButton;
    Button allowed;
    Button notAllowed;
    RecordingDelegate delegate;
    // Used when a second dialog is open, to show which of two filters made the report.
    RecordingDelegate otherDelegate;
};

TEST_F(DialogModalTest, AFilterWithoutMenusBlocksEverythingUntilItLeavesTheStage)
{
    DialogModal* filter = DialogModal::create();
    scene->addChild(filter);
    const auto listeners = headless::listeners();
    ASSERT_FALSE(listeners.empty());
    // The smallest int puts the filter ahead of the other listeners, and the null node shows that
    // its listener is not tied to a place in the scene.
    EXPECT_EQ(listeners.front().fixedPriority, std::numeric_limits<int>::min());
    EXPECT_EQ(listeners.front().node, nullptr);

    headless::tap(kSceneButton);
    EXPECT_EQ(sceneButton.taps, 0);

    // Entering the stage again does not register the filter again.
    filter->retain();
    // The extra reference keeps the filter alive through the removal, so the same object can be
    // added a second time. It is given back once the scene holds the filter again.
    filter->removeFromParent();
    headless::tap(kSceneButton);
    EXPECT_EQ(sceneButton.taps, 1);
    scene->addChild(filter);
    filter->release();
    headless::tap(kSceneButton);
    // The second tap gets through although the filter is back on stage: leaving the stage ended
    // its filtering for good, and a new dialog needs a new filter.
    EXPECT_EQ(sceneButton.taps, 2);
}

TEST_F(DialogModalTest, AFilterBlocksFromItsCreationAndStopsWhenDestroyed)
{
    DialogModal* filter = DialogModal::create();
    // Holds the filter without giving it a parent, so that blocking can be seen before any stage
    // is entered.
    filter->retain();
    headless::tap(kSceneButton);
    EXPECT_EQ(sceneButton.taps, 0) << "blocking before it is on stage";

    // Never on stage, so never exited: destruction alone must take its listener away.
    filter->release();
    // The release drops the test's own reference, and the step lets the autorelease pool drop the
    // one from creation. After that the filter is destroyed.
    headless::step();
    headless::tap(kSceneButton);
    EXPECT_EQ(sceneButton.taps, 1);
    const auto listeners = headless::listeners();
    // The one listener left belongs to the scene button's menu.
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0].listener, sceneButton.menu->getTouchListener());
}

TEST_F(DialogModalTest, OnlyAllowedMenusGetTouchesAndTheRestIsReportedWhenItEnds)
{
    const struct {
        const char* what;
        Vec2 at;
        bool allowedVisible;
        int allowedTaps;
        int noTouches;
    } cases[] = {
        {"an allowed item", kAllowedButton, true, 1, 0},
        {"the edge of an allowed item", kAllowedButton + Vec2(30, 20), true, 1, 0},
        {"an item of a menu not allowed", kOtherButton, true, 0, 1},
        {"a button of the scene below", kSceneButton, true, 0, 1},
        {"nothing", kNowhere, true, 0, 1},
        {"an allowed menu that is hidden", kAllowedButton, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogModal* filter = openDialog(allowed, kAllowedButton, &delegate, &notAllowed);
        allowed.menu->setVisible(c.allowedVisible);
        delegate.noTouches = 0;

        // Beginning and end are sent separately because the report must wait for the end: after
        // the beginning alone the count is still 0.
        headless::touchBegan(0, c.at);
        EXPECT_EQ(delegate.noTouches, 0) << "not when the touch begins";
        headless::touchEnded(0, c.at);
        EXPECT_EQ(allowed.taps, c.allowedTaps);
        EXPECT_EQ(delegate.noTouches, c.noTouches);
        EXPECT_EQ(notAllowed.taps, 0);
        EXPECT_EQ(sceneButton.taps, 0);

        // Removes the whole dialog, so the next case does not run under two filters. The other
        // counters need no reset, since they are expected to stay at 0 throughout.
        filter->getParent()->removeFromParent();
        allowed.taps = 0;
    }
}

TEST_F(DialogModalTest, EveryAllowedMenuIsAskedAlsoAfterOneTookTheTouch)
{
    DialogModal* filter = openDialog(allowed, kAllowedButton, &delegate);
    Button overlapping;
    addButton(overlapping, filter->getParent(), kAllowedButton + Vec2(20, 0));
    filter->addAllow(overlapping.menu);
    // The buttons are centred at x = 400 and x = 420 and reach 30 to each side, so x = 410 lies in
    // both. Stopping at the first menu that takes the touch would leave the second count at 0.
    headless::tap(kAllowedButton + Vec2(10, 0));
    EXPECT_EQ(allowed.taps, 1);
    EXPECT_EQ(overlapping.taps, 1);
    EXPECT_EQ(delegate.noTouches, 0);
}

TEST_F(DialogModalTest, MovesAndCancelsReachTheMenuThatTookTheTouch)
{
    openDialog(allowed, kAllowedButton, &delegate);

    // Off the item and back on before the end: the item is tapped.
    headless::touchBegan(0, kAllowedButton);
    headless::touchMoved(0, kNowhere);
    EXPECT_FALSE(allowed.item->isSelected());
    headless::touchMoved(0, kAllowedButton);
    EXPECT_TRUE(allowed.item->isSelected());
    headless::touchEnded(0, kAllowedButton);
    EXPECT_EQ(allowed.taps, 1);

    // Ending off the item taps nothing, and the touch was still taken.
    headless::touchBegan(0, kAllowedButton);
    headless::touchMoved(0, kNowhere);
    headless::touchEnded(0, kNowhere);
    EXPECT_EQ(allowed.taps, 1);
    // The report depends on whether a menu took the touch at its beginning, not on where it ended
    // or whether an item was activated.
    EXPECT_EQ(delegate.noTouches, 0);

    // A cancelled touch on the menu unselects its item; one outside every menu is reported.
    headless::touchBegan(0, kAllowedButton);
    headless::touchCancelled(0, kAllowedButton);
    // The menu must stop following the cancelled touch as well, since a menu still waiting for an
    // end does not take a new one.
    EXPECT_FALSE(allowed.menu->isTracking());
    EXPECT_FALSE(allowed.item->isSelected());
    EXPECT_EQ(allowed.taps, 1);
    EXPECT_EQ(delegate.noTouches, 0);
    headless::touchBegan(0, kNowhere);
    headless::touchCancelled(0, kNowhere);
    EXPECT_EQ(delegate.noTouches, 1);
}

TEST_F(DialogModalTest, ForwardedCallsSeeTheMenuAsTheirTarget)
{
    openDialog(allowed, kAllowedButton, &delegate);
    // The filter's own listener has no node, so the event would not name the menu by itself; the
    // filter has to set the target for the calls it forwards.
    engine::EventListenerTouchOneByOne* menuListener = allowed.menu->getTouchListener();
    std::vector<engine::Node*> targets;
    // The original handlers are copied before they are replaced, so that the wrappers can record
    // the target and still let the menu do its work.
    const auto began = menuListener->onTouchBegan;
    const auto moved = menuListener->onTouchMoved;
    const auto ended = menuListener->onTouchEnded;
    menuListener->onTouchBegan = [&](engine::Touch* touch, engine::Event* event) {
        targets.push_back(event->getCurrentTarget());
        return began(touch, event);
    };
    menuListener->onTouchMoved = [&](engine::Touch* touch, engine::Event* event) {
        targets.push_back(event->getCurrentTarget());
        moved(touch, event);
    };
    menuListener->onTouchEnded = [&](engine::Touch* touch, engine::Event* event) {
        targets.push_back(event->getCurrentTarget());
        ended(touch, event);
    };
    // One move step gives three calls: begin, move and end. Five units to the right stays inside
    // the item, so the tap counts too.
    headless::drag(kAllowedButton, kAllowedButton + Vec2(5, 0), 1);
    EXPECT_EQ(targets, (std::vector<engine::Node*>{allowed.menu, allowed.menu, allowed.menu}));
    EXPECT_EQ(allowed.taps, 1);
}

TEST_F(DialogModalTest, TheNewestOfTwoStackedFiltersIsAskedFirst)
{
    // A panel with its filter, then a store opened above it with a filter of its own.
    Button panelButton;
    openDialog(panelButton, kAllowedButton, &delegate);
    Button storeButton;
    DialogModal* storeFilter = openDialog(storeButton, kOtherButton, &otherDelegate);
    const auto listeners = headless::listeners();
    // Guards the two index accesses below. Both filters have the same priority, so what decides
    // between them is that the newer one is asked first.
    ASSERT_GE(listeners.size(), 2u);
    EXPECT_EQ(listeners[0].fixedPriority, std::numeric_limits<int>::min());
    EXPECT_EQ(listeners[1].fixedPriority, std::numeric_limits<int>::min());

    headless::tap(kOtherButton);
    EXPECT_EQ(storeButton.taps, 1);
    // The panel's button lies under the store: the store's filter takes the tap, so the panel stays open.
    headless::tap(kAllowedButton);
    EXPECT_EQ(panelButton.taps, 0);
    EXPECT_EQ(otherDelegate.noTouches, 1);
    EXPECT_EQ(delegate.noTouches, 0);

    // With the store gone the panel's filter works again: its own button reacts, and a tap where
    // the store button was is now reported to the panel's delegate.
    storeFilter->getParent()->removeFromParent();
    headless::tap(kAllowedButton);
    EXPECT_EQ(panelButton.taps, 1);
    headless::tap(kOtherButton);
    EXPECT_EQ(delegate.noTouches, 1);
    EXPECT_EQ(otherDelegate.noTouches, 1);
}

TEST_F(DialogModalTest, EveryTouchKeepsItsOwnMenus)
{
    // Steps are played back in order. The finger number ties an end or a cancel to the beginning
    // of the same touch, so two touches can overlap in time.
    enum Phase { Began, Ended, Cancelled };
    struct Step {
        Phase phase;
        int finger;
        Vec2 at;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        int taps;
        int noTouches;
    } cases[] = {
        {"a second finger outside does not take the first one's item away",
         {{Began, 0, kAllowedButton}, {Began, 1, kNowhere}, {Ended, 0, kAllowedButton}, {Ended, 1, kNowhere}}, 1, 1},
        {"the first finger ending outside leaves the second one's item working",
         {{Began, 0, kNowhere}, {Began, 1, kAllowedButton}, {Ended, 0, kNowhere}, {Ended, 1, kAllowedButton}}, 1, 1},
        {"the second finger ends first",
         {{Began, 0, kAllowedButton}, {Began, 1, kNowhere}, {Ended, 1, kNowhere}, {Ended, 0, kAllowedButton}}, 1, 1},
        {"a cancelled first finger leaves the second one's item working",
         {{Began, 0, kNowhere}, {Began, 1, kAllowedButton}, {Cancelled, 0, kNowhere}, {Ended, 1, kAllowedButton}}, 1,
         1},
        // The menu follows one touch at a time: a second finger on it is a touch nobody took.
        {"a second finger on the busy menu",
         {{Began, 0, kAllowedButton}, {Began, 1, kAllowedButton}, {Ended, 1, kAllowedButton},
          {Ended, 0, kAllowedButton}},
         1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogModal* filter = openDialog(allowed, kAllowedButton, &delegate);
        allowed.taps = 0;
        // Each case has one finger that gets a menu and one that gets none, hence one tap and one
        // report in every row. A filter that kept a single menu list for all fingers would mix the
        // two up.
        delegate.noTouches = 0;
        for (const Step& step : c.steps) {
            switch (step.phase) {
            case Began:
                headless::touchBegan(step.finger, step.at);
                break;
            case Ended:
                headless::touchEnded(step.finger, step.at);
                break;
            case Cancelled:
                headless::touchCancelled(step.finger, step.at);
                break;
            }
        }
        EXPECT_EQ(allowed.taps, c.taps);
        EXPECT_EQ(delegate.noTouches, c.noTouches);
        EXPECT_FALSE(allowed.menu->isTracking()) << "the menu is left waiting for an end";
        // A further tap shows that the menu was released properly: had it missed the end of its
        // touch, it would refuse this one.
        headless::tap(kAllowedButton);
        EXPECT_EQ(allowed.taps, c.taps + 1) << "the menu still works";
        filter->getParent()->removeFromParent();
    }
}

TEST_F(DialogModalTest, AnAllowedMenuDestroyedWhileTheFilterIsUpTakesNoMoreTouches)
{
    openDialog(allowed, kAllowedButton, &delegate);
    // Here the menu goes while the filter stays. The step makes sure that the menu is really
    // destroyed, so the filter must drop it from its list and must not call it.
    allowed.menu->removeFromParent();
    headless::step();
    headless::tap(kAllowedButton);
    EXPECT_EQ(allowed.taps, 0);
    EXPECT_EQ(sceneButton.taps, 0) << "the filter still blocks";
    EXPECT_EQ(delegate.noTouches, 1);
}

TEST_F(DialogModalTest, ADialogClosedByItsOwnButtonStopsFiltering)
{
    DialogModal* filter = openDialog(allowed, kAllowedButton, &delegate);
    engine::Node* dialog = filter->getParent();
    // The callback replaces the one that counts taps and destroys the dialog in the middle of the
    // touch that the filter is handing on.
    allowed.item->setCallback([dialog](engine::Ref*) { dialog->removeFromParent(); });
    headless::tap(kAllowedButton);
    headless::step();
    headless::tap(kSceneButton);
    EXPECT_EQ(sceneButton.taps, 1);
    // The closing touch was taken by a menu, so it is not reported although its dialog is gone.
    EXPECT_EQ(delegate.noTouches, 0);
}

TEST_F(DialogModalTest, ADialogClosedByTheFirstOfTwoMenusThatTookATouchLeavesTheOtherSafe)
{
    // Both menus take the touch; the first one's item destroys the dialog with the filter and both menus while
    // the filter is still handing the end of the touch on. The second menu must then be left alone.
    DialogModal* filter = openDialog(allowed, kAllowedButton, &delegate);
    Button overlapping;
    engine::Node* dialog = filter->getParent();
    addButton(overlapping, dialog, kAllowedButton + Vec2(20, 0));
    // Menus are served in the order in which they were allowed, so the closing button gets the end
    // of the touch before this one.
    filter->addAllow(overlapping.menu);
    allowed.item->setCallback([dialog](engine::Ref*) { dialog->removeFromParent(); });
    // A frame first, so that nothing of the dialog is held by the autorelease pool any more.
    headless::step();
    headless::tap(kAllowedButton + Vec2(10, 0));
    // With a dialog that stays open the second button would count 1 here; the removal must stop
    // the forwarding.
    EXPECT_EQ(overlapping.taps, 0);
    headless::step();
    headless::tap(kSceneButton);
    EXPECT_EQ(sceneButton.taps, 1);
    EXPECT_EQ(delegate.noTouches, 0);
}

}  // namespace
