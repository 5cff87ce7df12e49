/*
 * Feeds touches and keys to the engine's event dispatcher through the headless platform and checks
 * which listeners hear them, in what order and with what data. Tests that care about order build
 * their handlers with recorder() or a small key layer, inject input, and compare the shared
 * `events` list with the expected sequence; that list is cleared between the stages of a test.
 * Calls such as headless::touchBegan deliver before they return, whereas input handed to the GL
 * view waits for headless::step(). A touch has to begin before its moves and end mean anything,
 * because the answers to the began event decide who hears the rest.
 */
#include "engine_test_support.h"

#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/touch.h"

#include <climits>
#include <functional>

namespace {

using enginetest::EngineTest;
using engine::Vec2;
namespace headless = engine::headless;

class InputTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = startScene();
    }

    engine::EventDispatcher& dispatcher() { return *engine::Director::getInstance()->getEventDispatcher(); }

    // A listener that records its name for every event it gets and answers began with `claim`.
    engine::EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow = false)
    {
        // The listener is returned unregistered, so that each test picks a fixed or a node-tied
        // priority for it. The handlers copy `name` and `claim` because they run long after this
        // function has returned; only the fixture is captured by pointer.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](engine::Touch*, engine::Event* event) {
            // The current target is set for listeners tied to a node and null for fixed-priority
            // ones, so the suffix shows which kind the dispatcher took the listener for.
            events.push_back("began " + name + (event->getCurrentTarget() != nullptr ? " @node" : ""));
            return claim;
        };
        listener->onTouchMoved = [this, name](engine::Touch*, engine::Event*) { events.push_back("moved " + name); };
        listener->onTouchEnded = [this, name](engine::Touch*, engine::Event*) { events.push_back("ended " + name); };
        listener->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            events.push_back("cancelled " + name);
        };
        return listener;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(InputTest, BeganAsksFixedBelowZeroThenFrontMostNodesThenFixedAboveZero)
{
    // From back to front the tree reads scene, behindBack (z -1, so even behind its own parent),
    // back (z 0), front (z 1). Touches are offered in the reverse of that order.
    engine::Node* back = engine::Node::create();
    engine::Node* behindBack = engine::Node::create();
    engine::Node* front = engine::Node::create();
    back->addChild(behindBack, -1);
    scene->addChild(front, 1);
    scene->addChild(back, 0);
    // Hiding a node does not take its listeners out of the dispatch: both listeners of `front` are
    // still expected below. A widget that should ignore touches while hidden has to test that in
    // its own handler.
    front->setVisible(false);

    // The registrations are shuffled so that the expected order cannot come from the order of
    // adding. Two ties are included: the two INT_MIN filters and the two listeners on `front`. In
    // both, the one added later is asked first.
    dispatcher().addEventListenerWithFixedPriority(recorder("panel filter", false), INT_MIN);
    dispatcher().addEventListenerWithFixedPriority(recorder("plus three", false), 3);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", false), back);
    dispatcher().addEventListenerWithFixedPriority(recorder("minus five", false), -5);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("front first", false), front);
    dispatcher().addEventListenerWithFixedPriority(recorder("plus one", false), 1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("behind back", false), behindBack);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("front second", false), front);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("scene", false), scene);
    dispatcher().addEventListenerWithFixedPriority(recorder("store filter", false), INT_MIN);

    headless::touchBegan(0, {10, 10});
    EXPECT_EQ(events, (std::vector<std::string>{
                          "began store filter", "began panel filter", "began minus five", "began front second @node",
                          "began front first @node", "began back @node", "began behind back @node",
                          "began scene @node", "began plus one", "began plus three"}));

    const auto listed = headless::listeners();
    // The listing follows the dispatch order: two INT_MIN filters at 0 and 1, the -5 listener at
    // 2, then the front-most node's listener at index 3.
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed.front().fixedPriority, INT_MIN);
    EXPECT_EQ(listed[3].node, front);
}

TEST_F(InputTest, AClaimedTouchGoesOnlyToItsClaimersAndSwallowingHidesTheBegan)
{
    // None of these three swallows, so a claim does not stop the next listener from being asked:
    // -2, -1 and 1 all hear the began. "refuses" answered false and is left out of the move and
    // the end.
    dispatcher().addEventListenerWithFixedPriority(recorder("refuses", false), 1);
    dispatcher().addEventListenerWithFixedPriority(recorder("shares", true), -2);
    dispatcher().addEventListenerWithFixedPriority(recorder("takes", true), -1);
    headless::touchBegan(0, {1, 1});
    headless::touchMoved(0, {2, 2});
    headless::touchEnded(0, {2, 2});
    EXPECT_EQ(events, (std::vector<std::string>{"began shares", "began takes", "began refuses", "moved shares",
                                                 "moved takes", "ended shares", "ended takes"}));

    events.clear();
    // At -3 this one is asked before the earlier three. It claims and swallows, so they do not
    // even hear the began, and the cancel goes to it alone.
    dispatcher().addEventListenerWithFixedPriority(recorder("swallows", true, true), -3);
    headless::touchBegan(1, {1, 1});
    headless::touchCancelled(1, {1, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"began swallows", "cancelled swallows"}));

    // Nothing more of a finished touch.
    events.clear();
    // The cancel ended touch 1 and its claims with it, so a late move with the same id finds
    // nobody.
    headless::touchMoved(1, {5, 5});
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, ConcurrentTouchesKeepTheirOwnIdsAndLocations)
{
    std::vector<std::pair<int, Vec2>> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Only id 2 is claimed. Touch 1 is down at the same time and moves first, so a mix-up of ids
    // would show as an extra entry in `seen` or as a wrong location.
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) { return touch->getId() == 2; };
    listener->onTouchMoved = [&](engine::Touch* touch, engine::Event*) {
        seen.emplace_back(touch->getId(), touch->getLocation());
        // These hold for the first move only: the previous location is then still the point where
        // the touch began. A second move in this test would break the second check.
        EXPECT_EQ(touch->getStartLocation(), Vec2(5, 5));
        EXPECT_EQ(touch->getPreviousLocation(), Vec2(5, 5));
    };
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    headless::touchBegan(1, {1, 1});
    headless::touchBegan(2, {5, 5});
    headless::touchMoved(1, {9, 9});
    headless::touchMoved(2, {6, 7});
    EXPECT_EQ(seen, (std::vector<std::pair<int, Vec2>>{{2, {6, 7}}}));
}

TEST_F(InputTest, ListenersRemovedDuringADispatchGetNothingMoreAndAddedOnesWaitForTheNextEvent)
{
    // Neither listener is registered yet. `first` runs at -1 and alters the list in the middle of
    // the dispatch: `second`, at 1, is taken out before its turn, and `late`, at -10, is added in
    // front of the point already reached.
    engine::EventListenerTouchOneByOne* second = recorder("second", true);
    engine::EventListenerTouchOneByOne* late = recorder("late", true);
    auto* first = engine::EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        events.push_back("began first");
        dispatcher().removeEventListener(second);
        dispatcher().addEventListenerWithFixedPriority(late, -10);
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(first, -1);
    dispatcher().addEventListenerWithFixedPriority(second, 1);
    headless::touchBegan(0, {0, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"began first"}));
    headless::touchEnded(0, {0, 0});
    events.clear();
    // Without this the next touch would run the handler of `first` again, which would add `late` a
    // second time.
    dispatcher().removeEventListener(first);
    headless::touchBegan(1, {0, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"began late"}));
}

TEST_F(InputTest, NodeTiedListenersWorkOnlyOnStageAndGoWithTheirNode)
{
    engine::Node* button = engine::Node::create();
    // The test's own reference keeps the button alive while it has no parent, both before it is
    // added and after it is taken off the stage.
    button->retain();
    auto* listener = recorder("button", false);
    dispatcher().addEventListenerWithSceneGraphPriority(listener, button);
    // A listener may be tied to a node that is not on stage. It is registered but paused, and
    // resumes when the node enters the running scene.
    EXPECT_TRUE(listener->isPaused());
    EXPECT_EQ(listener->getAssociatedNode(), button);
    headless::touchBegan(0, {0, 0});
    EXPECT_TRUE(events.empty());

    scene->addChild(button);
    headless::touchBegan(1, {0, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"began button @node"}));
    // Removing without cleanup pauses the listener and leaves it registered. It goes only when the
    // node itself does, after the release and the step below.
    button->removeFromParentAndCleanup(false);
    EXPECT_TRUE(listener->isPaused());
    button->release();
    headless::step();
    EXPECT_TRUE(dispatcher().getListeners().empty());

    // A fixed-priority listener belongs to no node and stays until removed.
    auto* filter = recorder("filter", false);
    dispatcher().addEventListenerWithFixedPriority(filter, INT_MIN);
    headless::step(3);
    EXPECT_EQ(dispatcher().getListeners().size(), 1u);
    // Negative priorities run before the node-tied listeners and positive ones after them, so zero
    // has no place in the order and is answered with a log line.
    dispatcher().addEventListenerWithFixedPriority(recorder("zero", false), 0);
    EXPECT_TRUE(logged("0 is not a fixed priority"));
}

TEST_F(InputTest, WindowPixelsBecomeDesignPointsInTheNextInputPhase)
{
    // The design area is scaled by the smaller ratio: 1024 / 960 = 1.0667 against 768 / 640 = 1.2.
    // It is then 682.67 pixels high, which leaves a bar of (768 - 682.67) / 2 = 42.67 pixels above
    // and below.
    headless::setFrameSize(1024, 768);
    headless::setDesignResolution(960, 640);
    Vec2 location;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        location = touch->getLocation();
        return true;
    };
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    auto* view = engine::Director::getInstance()->getOpenGLView();
    // The view only queues the touch, so `location` keeps its starting value until the next step
    // runs the input phase. The window's middle then maps to the design's middle, (480, 320).
    view->handleTouchBegan(0, 512.0f, 384.0f);
    EXPECT_EQ(location, Vec2(0, 0));
    headless::step();
    EXPECT_NEAR(location.x, 480.0f, 1e-3f);
    EXPECT_NEAR(location.y, 320.0f, 1e-3f);
    // Window y grows downwards and design y upwards, so the design origin lies one bar above the
    // window's bottom edge.
    const Vec2 corner = view->convertWindowToDesign({0.0f, 768.0f - 42.666668f});
    EXPECT_NEAR(corner.x, 0.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-3f);
}

TEST_F(InputTest, AHandlerMayReplaceItselfWhileItRuns)
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The string is copied into the closure, which the handler then clears from its own listener
    // before reading it. That works only if the dispatcher keeps the running handler alive until
    // it returns. The second tap finds no handler and adds nothing.
    std::string owner = "first handler";
    listener->onTouchBegan = [this, listener, owner](engine::Touch*, engine::Event*) {
        listener->onTouchBegan = nullptr;
        events.push_back(owner);
        return true;
    };
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    headless::tap({0, 0});
    headless::tap({0, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"first handler"}));
}

// Reports its name when the back key is released and ignores other keys. `events` has to be set
// before the first key arrives, since the handler uses it unchecked.
class BackKeyLayer : public engine::Layer {
public:
    std::vector<std::string>* events = nullptr;
    std::string name;
    void onKeyReleased(engine::KeyCode keyCode, engine::Event*) override
    {
        if (keyCode == engine::KeyCode::BACK) {
            events->push_back(name);
        }
    }
};

TEST_F(InputTest, EveryRunningKeyLayerGetsTheKeyFrontMostFirst)
{
    auto makeLayer = [this](const std::string& name) {
        auto* layer = engine::createWithInit<BackKeyLayer>();
        layer->events = &events;
        layer->name = name;
        layer->setKeyboardEnabled(true);
        return layer;
    };
    // Unlike a claimed and swallowed touch, a key goes on to the layers behind: the dialog at z 5
    // hears it first, then the lobby. The third layer has its keyboard enabled too but no parent,
    // so it is not running and stays silent.
    BackKeyLayer* lobby = makeLayer("lobby");
    BackKeyLayer* dialog = makeLayer("dialog");
    scene->addChild(lobby);
    scene->addChild(dialog, 5);
    makeLayer("off stage");
    headless::keyReleased(engine::KeyCode::BACK);
    EXPECT_EQ(events, (std::vector<std::string>{"dialog", "lobby"}));

    // Taken away with cleanup and brought back: it receives keys again.
    events.clear();
    dialog->retain();
    dialog->removeFromParent();
    scene->addChild(dialog);
    dialog->release();
    headless::keyReleased(engine::KeyCode::BACK);
    EXPECT_EQ(events, (std::vector<std::string>{"dialog", "lobby"}));
}

// Game code keeps the listener a widget ties to itself (the modal filter forwards touches to a menu's): a
// widget taken away with cleanup and brought back registers that same listener again, not a new one.
TEST_F(InputTest, AWidgetBackAfterACleanupTakesInputWithTheSameListener)
{
    // `make` is a factory because each widget has to be created inside the loop, with the scene
    // already running.
    struct Case {
        const char* name;
        std::function<engine::Node*()> make;
        engine::EventListener::Type type;
    };
    const Case cases[] = {
        {"key layer",
         [] {
             engine::Layer* layer = engine::Layer::create();
             layer->setKeyboardEnabled(true);
             return layer;
         },
         engine::EventListener::Type::Keyboard},
        {"menu", [] { return engine::Menu::create(); }, engine::EventListener::Type::TouchOneByOne},
        {"scroll view", [] { return engine::ScrollView::create({100, 100}); },
         engine::EventListener::Type::TouchOneByOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* widget = c.make();
        scene->addChild(widget);
        // Searches the live registrations on each call, so it returns null as soon as the widget's
        // listener is no longer registered, even if the object still exists.
        const auto tiedListener = [&]() -> engine::EventListener* {
            for (const headless::ListenerInfo& info : headless::listeners(c.type)) {
                if (info.node == widget) {
                    return info.listener;
                }
            }
            return nullptr;
        };
        // Only the address is kept. It stays valid through the removal because the retained widget
        // holds on to its listener while that is unregistered.
        engine::EventListener* before = tiedListener();
        ASSERT_NE(before, nullptr);
        widget->retain();
        widget->removeFromParent();
        EXPECT_EQ(tiedListener(), nullptr);
        scene->addChild(widget);
        widget->release();
        EXPECT_EQ(tiedListener(), before);
        EXPECT_FALSE(before->isPaused());
    }
}

}  // namespace
