/*
 * Plays touches on menus and their items and checks which item is hit, how the selection follows
 * the finger, and when a callback runs. The fixture puts a menu with two overlapping items on a
 * layer; these items add a line to the shared `events` list whenever the menu selects, unselects
 * or activates them. Touches arrive either through the dispatcher, or through began(), which calls
 * the menu's own listener directly. Sprite and toggle items are judged by the frame names drawn,
 * so those checks need headless::step() first.
 */
#include "widget_test_support.h"

#include "engine/action_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/event_dispatcher.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/menu_item_toggle.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/touch.h"

#include <climits>
#include <deque>

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::Size;
using engine::Vec2;
namespace headless = engine::headless;

// An item that reports what the menu does to it.
class ReportingItem : public MenuItem {
public:
    static ReportingItem* create(std::string name, std::vector<std::string>* events)
    {
        auto* item = engine::createWithInit<ReportingItem>();
        item->name_ = std::move(name);
        item->events_ = events;
        item->setContentSize({40, 20});
        // The callback is stored in the item itself, so it captures a plain pointer. A counted
        // reference here would make the item keep itself alive for ever.
        item->setCallback([item](engine::Ref* sender) {
            item->events_->push_back("callback " + item->name_ + (sender == item ? "" : " with a stranger"));
        });
        return item;
    }
    void selected() override
    {
        MenuItem::selected();
        events_->push_back("selected " + name_);
    }
    void unselected() override
    {
        MenuItem::unselected();
        events_->push_back("unselected " + name_);
    }
    void activate() override
    {
        // Logged before the base call, because the base runs the callback: "activate" then comes
        // ahead of "callback", and an activation without a callback still shows.
        events_->push_back("activate " + name_);
        MenuItem::activate();
    }

private:
    std::string name_;
    std::vector<std::string>* events_ = nullptr;
};

class MenuTest : public enginetest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        scene = startScene();
        build();
    }

    // A fresh layer holding a menu of two items, in place of any earlier one.
    void build()
    {
        // The earlier layer has to leave the scene first, or its menu would go on listening
        // alongside the new one.
        if (holder != nullptr) {
            holder->removeFromParent();
        }
        // Cleared only after the removal: a menu that leaves the stage while it tracks a touch
        // unselects its item, and that line would otherwise end up in the next case.
        events.clear();
        touches.clear();
        holder = engine::Layer::create();
        scene->addChild(holder);
        back = ReportingItem::create("back", &events);
        front = ReportingItem::create("front", &events);
        // 40 x 20 items centred at (100, 100) and (120, 100): they overlap on x 100 to 120.
        back->setPosition(100, 100);
        front->setPosition(120, 100);
        // Both items have the same z, so the one added later, `front`, lies in front where they
        // overlap.
        menu = Menu::create(back, front);
        holder->addChild(menu);
    }

    // Calls the menu's own handlers, as the modal touch filter does.
    bool began(const Vec2& location, int id = 0)
    {
        // The touch is stored in the fixture so that it outlives this call and tests can pass the
        // same object to the later handlers. The event is needed only while the handler runs.
        touches.emplace_back(id, location);
        engine::EventTouch event(engine::EventTouch::Phase::Began);
        return menu->getTouchListener()->onTouchBegan(&touches.back(), &event);
    }

    engine::Scene* scene = nullptr;
    engine::Layer* holder = nullptr;
    Menu* menu = nullptr;
    ReportingItem* back = nullptr;
    ReportingItem* front = nullptr;
    // A deque, because adding at its end leaves the earlier elements where they are, and the
    // menu's handlers have been given pointers to them.
    std::deque<engine::Touch> touches;
};

TEST_F(MenuTest, BeganTakesTheFrontMostVisibleEnabledItemUnderTheTouchEdgesIncluded)
{
    // `arrange` runs after build(), and its lambdas reach the items through the fixture, so they
    // change the fresh ones. Unchanged, `back` covers x 80 to 120 and `front` x 100 to 140, both y
    // 90 to 110. A null `selected` means that the touch has to be refused.
    const struct {
        const char* what;
        std::function<void()> arrange;
        Vec2 at;
        const char* selected;
    } cases[] = {
        {"inside one item", [] {}, Vec2(85, 100), "back"},
        {"the overlap goes to the front-most", [] {}, Vec2(110, 100), "front"},
        {"a higher z is in front of a later addition", [this] { back->setLocalZOrder(1); },
         Vec2(110, 100), "back"},
        {"the left and bottom edges are inside", [] {}, Vec2(80, 90), "back"},
        {"the right and top edges are inside", [] {}, Vec2(140, 110), "front"},
        {"just beyond the right edge", [] {}, Vec2(140.01f, 100), nullptr},
        {"just above the top edge", [] {}, Vec2(130, 110.01f), nullptr},
        {"an invisible item is passed over", [this] { front->setVisible(false); }, Vec2(110, 100),
         "back"},
        {"a disabled item is passed over", [this] { front->setEnabled(false); }, Vec2(110, 100),
         "back"},
        {"a disabled menu takes nothing", [this] { menu->setEnabled(false); }, Vec2(85, 100),
         nullptr},
        {"an invisible menu takes nothing", [this] { menu->setVisible(false); }, Vec2(85, 100),
         nullptr},
        {"an invisible ancestor hides the menu", [this] { holder->setVisible(false); }, Vec2(85, 100),
         nullptr},
        // The hit test is in the item's space: scaled by 2 about its centre it spans x 60 to 140.
        {"a scaled item", [this] { back->setScale(2); }, Vec2(61, 100), "back"},
        // Folded items sit where the touch would be inside them if the fold were ignored.
        {"an item folded to scale 0",
         [this] {
             // Centred here, the 40 x 20 item would span (0, 0) to (40, 20), so its own
             // coordinates and the world's are the same. The touch would therefore count as a hit
             // if a scale that cannot be inverted were treated as no transform.
             back->setPosition(20, 10);
             back->setScaleY(0);
         },
         Vec2(20, 10), nullptr},
        {"an ancestor folded to scale 0",
         [this] {
             back->setPosition(20, 10);
             holder->setScaleY(0);
         },
         Vec2(20, 10), nullptr},
        {"outside every item", [] {}, Vec2(300, 300), nullptr},
    };
    for (const auto& c : cases) {
        build();
        c.arrange();
        const bool claimed = began(c.at);
        // The answer, the tracking state and the reports have to agree: a refused touch leaves the
        // menu idle and no item selected.
        EXPECT_EQ(claimed, c.selected != nullptr) << c.what;
        EXPECT_EQ(menu->isTracking(), c.selected != nullptr) << c.what;
        const std::vector<std::string> expected =
            c.selected != nullptr ? std::vector<std::string>{std::string("selected ") + c.selected}
                                  : std::vector<std::string>{};
        EXPECT_EQ(events, expected) << c.what;
    }
}

TEST_F(MenuTest, ASecondTouchIsRefusedWhileOneIsTracked)
{
    EXPECT_TRUE(began({85, 100}, 0));
    // The point lies on `front` alone, which is free and enabled, so only the touch already being
    // tracked can explain the refusal.
    EXPECT_FALSE(began({125, 100}, 1));
    // The other touch's events do not disturb the tracked one.
    engine::EventTouch event(engine::EventTouch::Phase::Ended);
    // touches.back() is the refused touch, id 1. Its end has to leave touch 0 tracked and `back`
    // selected.
    menu->getTouchListener()->onTouchEnded(&touches.back(), &event);
    EXPECT_TRUE(menu->isTracking());
    EXPECT_EQ(events, (std::vector<std::string>{"selected back"}));
}

TEST_F(MenuTest, MovingSwapsTheSelectionAndEndingActivatesWhatIsSelected)
{
    headless::touchBegan(0, {85, 100});
    // x 130 is beyond `back`, which ends at 120, so the selection changes hands. The old item is
    // unselected before the new one is selected.
    headless::touchMoved(0, {130, 100});
    headless::touchMoved(0, {300, 300});
    // Leaving every item does not end the tracking: coming back selects again, while the next
    // move, still inside the same item, reports nothing.
    headless::touchMoved(0, {86, 101});
    headless::touchMoved(0, {87, 100});
    // On the end the item is unselected first and activated afterwards, so a callback sees it in
    // its normal state and the menu may be taken apart from there.
    headless::touchEnded(0, {87, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"selected back", "unselected back", "selected front",
                                                "unselected front", "selected back", "unselected back",
                                                "activate back", "callback back"}));
    EXPECT_FALSE(menu->isTracking());

    // Ending away from every item activates nothing; cancelling never activates.
    events.clear();
    headless::touchBegan(0, {85, 100});
    // The selection is given up on this move, so the end that follows has nothing to activate.
    headless::touchMoved(0, {300, 300});
    headless::touchEnded(0, {300, 300});
    headless::touchBegan(0, {130, 100});
    headless::touchCancelled(0, {130, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"selected back", "unselected back", "selected front",
                                                "unselected front"}));
    EXPECT_FALSE(menu->isTracking());
}

TEST_F(MenuTest, AMenuIsALayerAtTheOriginOfTheDesignSize)
{
    // Because the menu sits unshifted at the origin, item positions are also design points. The
    // other tests rely on this when they touch an item at the position it was given.
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    EXPECT_EQ(menu->getContentSize(), engine::Director::getInstance()->getWinSize());
    EXPECT_EQ(menu->convertToWorldSpace(Vec2(10, 10)), Vec2(10, 10));
}

TEST_F(MenuTest, AnItemMayCloseTheDialogThatHoldsItsMenu)
{
    // This child's destruction raises `destroyed`, which shows when the layer's tree is really
    // freed and not merely detached.
    holder->addChild(enginetest::TrackedNode::create(&destroyed));
    // This replaces the reporting callback, which is why no "callback front" appears in the list
    // at the end.
    front->setCallback([this](engine::Ref*) { holder->removeFromParent(); });
    headless::tap({130, 100});
    // Still alive until the frame ends: the handler that called the item returns safely.
    EXPECT_EQ(holder->getParent(), nullptr);
    EXPECT_FALSE(menu->isRunning());
    EXPECT_EQ(destroyed, 0);
    headless::step();
    EXPECT_EQ(destroyed, 1);
    // The dialog is gone by now, so this tap reaches no item and the list stays as the first tap
    // left it.
    headless::tap({130, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"selected front", "unselected front", "activate front"}));
}

TEST_F(MenuTest, TheMenusListenerSwallowsAndTheFilterCanForwardToIt)
{
    const auto listeners = headless::listeners();
    // One registration for a menu of two items: the menu listens and does the hit test, and the
    // items have no listeners of their own.
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0].listener, menu->getTouchListener());
    EXPECT_EQ(listeners[0].node, menu);
    EXPECT_TRUE(menu->getTouchListener()->isSwallowTouches());

    // A second menu under the first one gets nothing of a touch the first one takes.
    auto* under = ReportingItem::create("under", &events);
    under->setPosition(100, 100);
    // The item below also covers (85, 100), so it would report the tap if the touch got past the
    // first menu.
    scene->addChild(Menu::create(under), -1);
    headless::tap({85, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"selected back", "unselected back", "activate back",
                                                "callback back"}));

    // A modal filter in front of everything hands every touch to the allowed menu itself.
    auto* filter = engine::EventListenerTouchOneByOne::create();
    filter->setSwallowTouches(true);
    // A plain pointer, which holds here because the menu and its listener live on until the test
    // ends.
    engine::EventListenerTouchOneByOne* allowed = menu->getTouchListener();
    filter->onTouchBegan = [allowed](engine::Touch* touch, engine::Event* event) {
        // The filter has a fixed priority, so its event arrives without a target. Setting the menu
        // as target gives the menu's handler what it would get from a direct dispatch.
        event->setCurrentTarget(allowed->getAssociatedNode());
        allowed->onTouchBegan(touch, event);
        // Claimed whatever the menu answered. As the filter also swallows, the dispatcher does not
        // offer the touch to the menu a second time, and the single set of reports below confirms
        // it.
        return true;
    };
    filter->onTouchEnded = [allowed](engine::Touch* touch, engine::Event* event) {
        event->setCurrentTarget(allowed->getAssociatedNode());
        allowed->onTouchEnded(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(filter, INT_MIN);
    events.clear();
    headless::tap({130, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"selected front", "unselected front", "activate front",
                                                "callback front"}));
}

TEST_F(MenuTest, LeavingTheStageWhileTrackingUnselectsWithoutActivation)
{
    const struct {
        const char* what;
        bool cleanup;
    } cases[] = {{"removed with cleanup", true}, {"removed without cleanup", false}};
    for (const auto& c : cases) {
        events.clear();
        headless::touchBegan(0, {85, 100});
        // Held across the removal, which would otherwise drop the parent's reference, so that the
        // same menu can be examined and put back.
        menu->retain();
        menu->removeFromParentAndCleanup(c.cleanup);
        // Leaving the stage counts as a cancel: the selected item is released but not activated,
        // whether or not the removal cleans up.
        EXPECT_EQ(events, (std::vector<std::string>{"selected back", "unselected back"})) << c.what;
        EXPECT_FALSE(menu->isTracking()) << c.what;
        // The finger lifts after the menu has gone. The touch is no longer tracked, so the two
        // reports above stay the only ones.
        headless::touchEnded(0, {85, 100});
        EXPECT_EQ(events.size(), 2u) << c.what;

        // Back on stage, the menu takes taps again.
        holder->addChild(menu);
        // Given up only after the layer has taken the menu back, so there is always at least one
        // owner.
        menu->release();
        headless::tap({85, 100});
        EXPECT_EQ(events.back(), "callback back") << c.what;
    }
}

TEST_F(MenuTest, ItemsKeepTagUserObjectAndAReplaceableCallbackBoundToATarget)
{
    // The two handlers differ in parameter type, Ref against MenuItem, and menuHandler has to bind
    // either of them to this object. The object is a local that outlives the taps below.
    struct Screen {
        void menuSpin(engine::Ref* sender) { senders.push_back(sender); }
        void menuOther(MenuItem* sender) { others.push_back(sender); }
        std::vector<engine::Ref*> senders;
        std::vector<MenuItem*> others;
    } screen;
    MenuItem* plain = MenuItem::create(engine::menuHandler(&screen, &Screen::menuSpin));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));
    plain->setContentSize({30, 30});
    plain->setPosition(300, 300);
    plain->setTag(7);
    plain->setUserObject(engine::Node::create());
    menu->addChild(plain);

    headless::tap({300, 300});
    EXPECT_EQ(screen.senders, (std::vector<engine::Ref*>{plain}));

    // Replaced from inside the callback itself: the next tap goes to the new one.
    plain->setCallback([&](engine::Ref*) { plain->setCallback(engine::menuHandler(&screen, &Screen::menuOther)); });
    // The first tap runs the lambda, which overwrites the very callback that is executing. Only
    // the second tap reaches menuOther, hence the single entry.
    headless::tap({300, 300});
    headless::tap({300, 300});
    EXPECT_EQ(screen.others, (std::vector<MenuItem*>{plain}));
    EXPECT_EQ(menu->getChildByTag(7), plain);
    EXPECT_NE(plain->getUserObject(), nullptr);

    // A disabled item's activation does nothing, also when game code calls it.
    plain->setEnabled(false);
    // Called directly, past the menu's own check for disabled items, so the item has to refuse by
    // itself.
    plain->activate();
    EXPECT_EQ(screen.others.size(), 1u);
}

TEST_F(MenuTest, SpriteItemsShowTheImageOfTheirState)
{
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Blank frames have a name and a size but need no picture file, which is enough to tell from
    // the renderer what was drawn.
    for (const char* name : {"nor.png", "sel.png", "dis.png", "wide.png"}) {
        frames->addBlankSpriteFrame(name, std::string(name) == "wide.png" ? Size(80, 40) : Size(60, 30));
    }
    auto sprite = [](const char* name) { return engine::Sprite::createWithSpriteFrameName(name); };
    auto* full = engine::MenuItemSprite::create(sprite("nor.png"), sprite("sel.png"), sprite("dis.png"));
    auto* bare = engine::MenuItemSprite::create(sprite("nor.png"), nullptr, nullptr);
    full->setPosition(400, 400);
    bare->setPosition(400, 200);
    menu->addChild(full);
    menu->addChild(bare);
    EXPECT_EQ(full->getContentSize(), Size(60, 30));

    // Each call runs one frame and lists its quads in drawing order, so the names follow the order
    // in which the items were added. Checks on quads() after a call refer to that same frame.
    const auto drawn = [] {
        headless::step();
        std::vector<std::string> names;
        for (const auto& quad : headless::renderer().quads()) {
            names.push_back(quad.frameName);
        }
        return names;
    };
    // Only the image for the current state is drawn, so two items give two quads. The first is 60
    // x 30 centred at (400, 400), which puts its bottom left at 400 - 30 and 400 - 15.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"nor.png", "nor.png"}));
    // The image covers the item's content rect: its bottom left is the item's.
    EXPECT_EQ(headless::renderer().quads()[0].corners[0], Vec2(370, 385));

    headless::touchBegan(0, {400, 400});
    headless::touchBegan(1, {400, 200});
    EXPECT_EQ(drawn(), (std::vector<std::string>{"sel.png", "nor.png"}));
    headless::touchEnded(0, {400, 400});

    full->setEnabled(false);
    // This item was made without a disabled image and falls back to its normal one, whereas the
    // other switches to "dis.png".
    bare->setEnabled(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"dis.png", "nor.png"}));

    full->setEnabled(true);
    // The item's size follows its normal image, so the wider frame also enlarges the area that
    // takes touches.
    full->setNormalImage(sprite("wide.png"));
    EXPECT_EQ(full->getContentSize(), Size(80, 40));
    EXPECT_EQ(drawn(), (std::vector<std::string>{"wide.png", "nor.png"}));
    // Normal, selected and disabled image: the new normal image took the place of the old one and
    // was not added beside it.
    EXPECT_EQ(full->getChildrenCount(), 3u);
}

TEST_F(MenuTest, TogglesWrapTheirIndexOnActivationAndSetItQuietly)
{
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addBlankSpriteFrame("toggle_on.png", Size(50, 30));
    frames->addBlankSpriteFrame("toggle_off.png", Size(50, 30));
    frames->addBlankSpriteFrame("third.png", Size(70, 30));
    auto state = [](const char* shown, const char* pressed) {
        return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(shown),
                                              engine::Sprite::createWithSpriteFrameName(pressed));
    };
    std::vector<std::size_t> seen;
    // Declared ahead of the creation because the callback refers to it. The pointer is filled in
    // when the factory returns, well before a tap can run the callback.
    engine::MenuItemToggle* toggle = nullptr;
    toggle = engine::MenuItemToggle::createWithCallback(
        [&](engine::Ref* sender) {
            EXPECT_EQ(sender, toggle);
            // The index has already moved on when the callback runs. Four taps on three states
            // give 1, 2, 0, 1, wrapping after the last state.
            seen.push_back(toggle->getSelectedIndex());
        },
        {state("toggle_on.png", "toggle_off.png"), state("toggle_off.png", "toggle_on.png"),
         state("third.png", "third.png")});
    toggle->setPosition(500, 500);
    menu->addChild(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), Size(50, 30));

    for (int i = 0; i < 4; ++i) {
        headless::tap({500, 500});
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems()[1]);

    // Pressed, the shown state shows its pressed image.
    headless::touchBegan(0, {500, 500});
    headless::step();
    // State 1 shows "toggle_off.png" at rest and "toggle_on.png" when pressed. It is the first
    // quad because the fixture's two items draw nothing.
    EXPECT_EQ(headless::renderer().quads().at(0).frameName, "toggle_on.png");
    headless::touchCancelled(0, {500, 500});

    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getContentSize(), Size(70, 30));
    // Valid indices are 0 to 2. An index past the end is ignored, neither wrapped nor clamped, and
    // setting an index from code does not run the callback.
    toggle->setSelectedIndex(3);
    EXPECT_EQ(toggle->getSelectedIndex(), 2u);
    EXPECT_EQ(seen.size(), 4u);
    // Only the shown state is a child of the toggle. The hidden ones are held apart, so they are
    // neither drawn nor reached by a walk over the children.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    headless::step();
    ASSERT_EQ(headless::renderer().quads().size(), 1u);
    EXPECT_EQ(headless::renderer().quads()[0].frameName, "third.png");

    toggle->setEnabled(false);
    // When disabled, the toggle must not advance its index either, not just skip the callback.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 2u);
    EXPECT_EQ(seen.size(), 4u);
}

// The toggle owns its hidden states as well: they are cleaned up with it, and nothing of theirs outlives it.
TEST_F(MenuTest, ATogglesCleanupReachesItsHiddenStates)
{
    auto* on = MenuItem::create();
    auto* off = MenuItem::create();
    // An extra reference, so that the item can still be asked for its count after the toggle has
    // been destroyed.
    off->retain();
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(nullptr, {on, off});
    // The state is shown, given an action and hidden again. The action then belongs to an item
    // outside the node tree, which a cleanup that visits only children would miss.
    toggle->setSelectedIndex(1);
    // This action never finishes by itself, so a count of zero at the end can only come from the
    // cleanup.
    off->runAction(engine::RepeatForever::create(engine::ScaleTo::create(0.5f, 1.2f)));
    toggle->setSelectedIndex(0);
    menu->addChild(toggle);
    headless::step();

    menu->removeFromParent();
    // Removed objects live on until the frame ends, so the counts are meaningful only after this
    // step.
    headless::step();
    EXPECT_EQ(off->getReferenceCount(), 1u) << "only the test still holds the hidden state";
    EXPECT_EQ(engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
    off->release();
}

}  // namespace
