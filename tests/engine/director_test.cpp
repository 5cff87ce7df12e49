/*
 * Runs the director on the headless loop and checks scene changes, fades, stopping, ending, frame
 * times and the mapping from design units to pixels. A scene request edits the stack at once, but
 * the running scene changes only at the start of the next frame, so the tests make a request,
 * look, step and look again. LoggedScene writes its enter, exit and cleanup into a shared list,
 * which lets a test compare the whole order of a switch. A covered scene exits without cleanup,
 * while a replaced or popped one gets both.
 */
#include "engine_test_support.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/engine_hooks.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/gl_view.h"
#include "engine/layer_color.h"
#include "engine/main_thread_queue.h"
#include "engine/transition.h"

namespace {

using enginetest::EngineTest;
using enginetest::TrackedNode;
using engine::Director;
namespace headless = engine::headless;

using DirectorTest = EngineTest;

// A scene that logs its enter and exit and counts its destruction.
class LoggedScene : public engine::Scene {
public:
    // The event list must outlive the scene, because onEnter, onExit and cleanup write to it
    // without a null check. The destruction counter may be null.
    static LoggedScene* create(std::string name, std::vector<std::string>* events, int* destroyed = nullptr)
    {
        return engine::createWithInit<LoggedScene>(std::move(name), events, destroyed);
    }
    bool init(std::string name, std::vector<std::string>* events, int* destroyed)
    {
        name_ = std::move(name);
        events_ = events;
        destroyed_ = destroyed;
        return Scene::init();
    }
    ~LoggedScene() override
    {
        if (destroyed_ != nullptr) {
            ++*destroyed_;
        }
    }
    void onEnter() override
    {
        // The base goes first here and last in onExit, so both entries are written while the scene
        // is in its entered state.
        Scene::onEnter();
        events_->push_back("enter " + name_);
    }
    void onExit() override
    {
        events_->push_back("exit " + name_);
        Scene::onExit();
    }
    void cleanup() override
    {
        // A cleanup entry tells a scene that is leaving for good from one that is only covered.
        events_->push_back("cleanup " + name_);
        Scene::cleanup();
    }

private:
    std::string name_;
    std::vector<std::string>* events_ = nullptr;
    int* destroyed_ = nullptr;
};

TEST_F(DirectorTest, SceneRequestsEditTheStackAtOnceAndSwitchInTheNextFrame)
{
    auto* director = Director::getInstance();
    auto* lobby = LoggedScene::create("lobby", &events);
    director->runWithScene(lobby);
    // The request has already put the scene on the stack, but nothing runs until a frame makes the
    // switch.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneStackDepth(), 1u);
    headless::step();
    EXPECT_EQ(director->getRunningScene(), lobby);

    auto* machine = LoggedScene::create("machine", &events, &destroyed);
    director->replaceScene(machine);
    // Until the switch the old scene runs, and nodes added now go with it.
    EXPECT_EQ(director->getRunningScene(), lobby);
    // Drops the lobby's own enter entry, so the list below holds just this switch.
    events.clear();
    headless::step();
    EXPECT_EQ(events, (std::vector<std::string>{"exit lobby", "cleanup lobby", "enter machine"}));
    EXPECT_EQ(director->getRunningScene(), machine);
    EXPECT_EQ(director->getSceneStackDepth(), 1u);
}

TEST_F(DirectorTest, ThePushedSceneIsEnteredAfterTheDialogAddedInTheSameStepLandsOnTheMachine)
{
    auto* director = Director::getInstance();
    auto* machine = LoggedScene::create("machine", &events);
    director->runWithScene(machine);
    headless::step();
    auto* bonus = LoggedScene::create("bonus", &events);
    // The callback runs inside the next step, after that frame's switch point. The machine is
    // therefore still the running scene when the dialog is added, and the pushed scene has to wait
    // one more frame.
    machine->runAction(engine::Sequence::create(engine::CallFunc::create([&] {
        director->pushScene(bonus);
        director->getRunningScene()->addChild(engine::LayerColor::create(), 0, 77);
    })));
    headless::step();
    EXPECT_NE(machine->getChildByTag(77), nullptr);
    EXPECT_EQ(bonus->getChildByTag(77), nullptr);
    EXPECT_EQ(director->getRunningScene(), machine);
    headless::step();
    EXPECT_EQ(director->getRunningScene(), bonus);
}

TEST_F(DirectorTest, PushKeepsTheCoveredSceneWaitingAndPopResumesItWithItsTimeLeft)
{
    auto* director = Director::getInstance();
    auto* machine = LoggedScene::create("machine", &events);
    director->runWithScene(machine);
    headless::step();
    int fired = 0;
    // The timer and the move both last 1 s, so they show together whether the covered scene keeps
    // its remaining time.
    machine->scheduleOnce([&](float) { ++fired; }, 1.0f, "result");
    machine->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    auto* backListener = engine::EventListenerKeyboard::create();
    int backKeys = 0;
    backListener->onKeyReleased = [&](engine::KeyCode, engine::Event*) { ++backKeys; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(backListener, machine);
    // Thirty frames are half a second at 1/60 s per frame, which leaves the move at 30 of its 60
    // units.
    headless::step(30);

    events.clear();
    director->pushScene(LoggedScene::create("double-up", &events, &destroyed));
    headless::step();
    // No cleanup entry for the machine: it stays on the stack with its timer, its move and its key
    // listener.
    EXPECT_EQ(events, (std::vector<std::string>{"exit machine", "enter double-up"}));
    EXPECT_EQ(director->getSceneStackDepth(), 2u);
    headless::keyReleased(engine::KeyCode::BACK);
    EXPECT_EQ(backKeys, 0);
    // These frames last far longer than the half second left, so a covered scene that still ran
    // would fire the timer. The position of exactly half the way also shows that the frame of the
    // push gave the machine no time.
    headless::step(200);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(machine->getPositionX(), 30.0f, 1e-3f);

    events.clear();
    director->popScene();
    headless::step();
    EXPECT_EQ(events, (std::vector<std::string>{"exit double-up", "cleanup double-up", "enter machine"}));
    EXPECT_EQ(destroyed, 1);
    // The frame of the pop already counts for the resumed scene: 1 + 29 frames make the missing
    // 30, and the timer and the move end together.
    headless::step(29);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(machine->getPositionX(), 60.0f);
    headless::keyReleased(engine::KeyCode::BACK);
    EXPECT_EQ(backKeys, 1);
}

TEST_F(DirectorTest, OfTwoReplacesInOneFrameTheLastWinsAndTheFirstNeverEnters)
{
    auto* director = Director::getInstance();
    director->runWithScene(LoggedScene::create("lobby", &events));
    headless::step();
    events.clear();
    director->replaceScene(LoggedScene::create("first", &events, &destroyed));
    director->replaceScene(LoggedScene::create("second", &events));
    headless::step();
    // The first replacement is released without having entered, so it leaves no entry at all, not
    // even a cleanup, and shows only in the destruction count.
    EXPECT_EQ(events, (std::vector<std::string>{"exit lobby", "cleanup lobby", "enter second"}));
    EXPECT_EQ(destroyed, 1);

    // Placed and displaced within one frame: a push followed by a pop changes nothing.
    events.clear();
    director->pushScene(LoggedScene::create("dialog", &events, &destroyed));
    director->popScene();
    headless::step();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(destroyed, 2);
}

TEST_F(DirectorTest, NullScenesAndAPopOfTheLastSceneAreLoggedNoOps)
{
    auto* director = Director::getInstance();
    director->runWithScene(nullptr);
    director->replaceScene(nullptr);
    director->pushScene(nullptr);
    // A running scene is needed before the pop, so that the refusal is about the last scene and
    // not about an empty stack.
    engine::Scene* scene = startScene();
    director->popScene();
    headless::step();
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(director->getSceneStackDepth(), 1u);
    EXPECT_TRUE(logged("the scene is null"));
    EXPECT_TRUE(logged("no scene below"));
}

class FadeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // With 1/64 s per frame, a fade of 0.5 s is exactly 32 frames and one of 0.25 s exactly
        // 16.
        headless::setFrameDt(1.0f / 64);
        director = Director::getInstance();
        lobby = LoggedScene::create("lobby", &events, &destroyed);
        director->runWithScene(lobby);
        headless::step();
        // The tests start with the lobby running and an empty list, so the entries they compare
        // come from the fade alone.
        events.clear();
    }

    Director* director = nullptr;
    LoggedScene* lobby = nullptr;
};

TEST_F(FadeTest, ReplaceWithAFadeEntersTheNewSceneFirstAndDropsInput)
{
    auto* machine = LoggedScene::create("machine", &events);
    int ticks = 0;
    // Scheduled before the scene has entered; the tick count of 1 below shows that the incoming
    // scene already runs in the first frame of the fade.
    machine->schedule([&](float) { ++ticks; }, "made in init");
    auto* fade = engine::TransitionFade::create(0.5f, machine);
    director->replaceScene(fade);
    headless::step();
    // Unlike in a plain replace, the new scene enters while the old one is still running, because
    // both are needed during the fade.
    EXPECT_EQ(events, (std::vector<std::string>{"enter machine"}));
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_TRUE(lobby->isRunning());
    EXPECT_EQ(ticks, 1);

    int touches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++touches;
        return false;
    };
    // A listener with a fixed priority belongs to no scene, so the missing touch comes from the
    // fade and not from a scene being inactive.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    headless::tap({10, 10});
    EXPECT_EQ(touches, 0);

    // The colour rises over the outgoing scene, then falls over the incoming one.
    headless::step(7);
    // The curtain takes 16 frames up and 16 down. This is frame 8, so the opacity is 255 * 8 / 16
    // = 127 in whole numbers; frame 24 has 8 frames left and gives the same value.
    EXPECT_EQ(fade->getCurtainOpacity(), 255 * 8 / 16);
    EXPECT_EQ(headless::renderer().colorRects().back().color.a, 127);
    headless::step(16);
    EXPECT_EQ(fade->getCurtainOpacity(), 255 * 8 / 16);
    headless::step(8);
    // Frame 32 completes the fade but only requests the finish. The lobby exits in the switch at
    // the start of frame 33.
    EXPECT_TRUE(events.size() == 1u);
    headless::step();
    EXPECT_EQ(events, (std::vector<std::string>{"enter machine", "exit lobby", "cleanup lobby"}));
    EXPECT_EQ(director->getRunningScene(), machine);
    EXPECT_EQ(destroyed, 1);
    headless::tap({10, 10});
    EXPECT_EQ(touches, 1);
}

TEST_F(FadeTest, FadeFinishesInTheFrameItsDurationIsReachedWithinTheTolerance)
{
    // Three steps of 0.1f add up to a little less than 0.3f; the third frame requests the finish, the
    // fourth frame's scene switch applies it.
    headless::setFrameDt(0.1f);
    auto* machine = LoggedScene::create("machine", &events);
    director->replaceScene(engine::TransitionFade::create(0.3f, machine));
    headless::step(3);
    EXPECT_NE(director->getRunningScene(), machine);
    headless::step();
    EXPECT_EQ(director->getRunningScene(), machine);
}

TEST_F(FadeTest, PushWithAFadeLeavesTheCoveredSceneBelow)
{
    auto* bonus = LoggedScene::create("bonus", &events);
    director->pushScene(engine::TransitionFade::create(0.25f, bonus, engine::Color3B::WHITE));
    // Sixteen frames of fade and one for the final switch.
    headless::step(17);
    // The lobby exits without cleanup, and the bonus scene takes the place of the fade on the
    // stack, so the depth stays 2 and a pop leads back to the lobby.
    EXPECT_EQ(events, (std::vector<std::string>{"enter bonus", "exit lobby"}));
    EXPECT_EQ(director->getRunningScene(), bonus);
    EXPECT_EQ(director->getSceneStackDepth(), 2u);
    EXPECT_EQ(destroyed, 0);
    director->popScene();
    headless::step();
    EXPECT_EQ(director->getRunningScene(), lobby);
}

TEST_F(DirectorTest, EndTakesEffectNextFrameAndRunsNothingAfterwards)
{
    auto* director = Director::getInstance();
    auto* lobby = LoggedScene::create("lobby", &events, &destroyed);
    director->runWithScene(lobby);
    headless::step();
    // Hooks stay registered for the process, so the counts live as long. The hook stands for a worker that
    // hands over one last result while it is being stopped.
    static int hooks = 0;
    static int lateHandOvers = 0;
    // A static initialiser runs once per process, so repeating the test does not register a second
    // hook. That is also why the counts are set to zero by hand below.
    static const bool registered = [] {
        engine::registerEndHook([] {
            ++hooks;
            engine::MainThreadQueue::post([] { ++lateHandOvers; });
        });
        return true;
    }();
    ASSERT_TRUE(registered);
    hooks = 0;
    lateHandOvers = 0;
    int posted = 0;
    int ticks = 0;
    lobby->schedule([&](float) { ++ticks; }, "tick");
    director->end();
    // Posted after end() but before the frame that carries it out, this must be dropped and not
    // run.
    engine::MainThreadQueue::post([&] { ++posted; });
    EXPECT_FALSE(director->isEnded());
    events.clear();
    headless::step();
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(events, (std::vector<std::string>{"exit lobby", "cleanup lobby"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(ticks, 0);
    // The queue is empty although nothing in it ran: both the work posted above and the result
    // handed over by the hook were discarded. The lambda above refers to a local variable, so it
    // must not stay behind for a later test.
    EXPECT_EQ(engine::MainThreadQueue::pendingCount(), 0u);
    headless::step(5);
    // The one frame counted is the step before end(). Neither the ending step nor the five after
    // it add to the count.
    EXPECT_EQ(headless::frameCount(), 1u);
    EXPECT_EQ(lateHandOvers, 0);
    headless::reset();
    EXPECT_FALSE(director->isEnded());
}

TEST_F(DirectorTest, WhileStoppedNoFrameRunsAndPostedWorkWaits)
{
    engine::Scene* scene = startScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    int posted = 0;
    auto* director = Director::getInstance();
    director->stopAnimation();
    engine::MainThreadQueue::post([&] { ++posted; });
    const std::uint64_t frames = headless::frameCount();
    headless::step(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(headless::frameCount(), frames);
    director->startAnimation();
    // One step gives one tick and runs the posted work once; the ten steps made while stopped are
    // not caught up.
    headless::step();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(posted, 1);
}

TEST_F(DirectorTest, RealTimeFramesClampDtAndStartFromZeroAfterARestart)
{
    engine::Scene* scene = startScene();
    std::vector<float> dts;
    scene->schedule([&](float dt) { dts.push_back(dt); }, "tick");
    auto* director = Director::getInstance();
    // The first frame has no earlier time to measure from and gets 0. The next gets 0.02 s, and
    // the gap of 0.98 s after it is cut to 0.1 s. The restart forgets the last time, so the jump
    // from 101 to 200 gives 0 and not another 0.1.
    director->mainLoopAtTime(100.0);
    director->mainLoopAtTime(100.02);
    director->mainLoopAtTime(101.0);
    director->stopAnimation();
    director->startAnimation();
    director->mainLoopAtTime(200.0);
    ASSERT_EQ(dts.size(), 4u);
    EXPECT_EQ(dts[0], 0.0f);
    EXPECT_NEAR(dts[1], 0.02f, 1e-6f);
    EXPECT_NEAR(dts[2], 0.1f, 1e-6f);
    EXPECT_EQ(dts[3], 0.0f);
}

// Frame size in pixels and design size in design units, followed by the scale and the viewport in
// pixels they should lead to.
struct ViewCase {
    float frameW;
    float frameH;
    float designW;
    float designH;
    float scale;
    engine::Rect viewport;
};

TEST_F(DirectorTest, ShowAllCentresTheScaledDesignAreaInTheFrame)
{
    // The scale is the smaller of the two ratios, and the rest is split evenly. For 1024 x 768 the
    // ratios are 1.0667 and 1.2, so the height is 640 * 1.0667 = 682.67 and (768 - 682.67) / 2 =
    // 42.67 remains below. For 1920 x 1080 the height decides, with 1.6875 and 150 pixels at the
    // side.
    const ViewCase cases[] = {
        {960, 640, 960, 640, 1.0f, {0, 0, 960, 640}},
        {1280, 720, 1280.0f * 640 / 720, 640, 1.125f, {0, 0, 1280, 720}},
        {1024, 768, 960, 640, 1.0666667f, {0, 42.666656f, 1024, 682.66669f}},
        {1920, 1080, 960, 640, 1.6875f, {150, 0, 1620, 1080}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << " x " << c.frameH);
        // Without the reset, the design size of the case before could still be in force when the
        // frame size is expected as the window size.
        headless::reset();
        headless::setFrameSize(c.frameW, c.frameH);
        auto* view = Director::getInstance()->getOpenGLView();
        EXPECT_EQ(Director::getInstance()->getWinSize(), engine::Size(c.frameW, c.frameH));
        headless::setDesignResolution(c.designW, c.designH);
        EXPECT_EQ(Director::getInstance()->getWinSize(), engine::Size(c.designW, c.designH));
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        EXPECT_NEAR(view->getViewPortRect().origin.x, c.viewport.origin.x, 1e-3f);
        EXPECT_NEAR(view->getViewPortRect().origin.y, c.viewport.origin.y, 1e-3f);
        EXPECT_NEAR(view->getViewPortRect().size.width, c.viewport.size.width, 1e-3f);
        EXPECT_NEAR(view->getViewPortRect().size.height, c.viewport.size.height, 1e-3f);
        // The whole design area fits in the viewport, so nothing is cut off and the visible part
        // starts at the origin.
        EXPECT_EQ(view->getVisibleOrigin(), engine::Vec2(0, 0));
        EXPECT_EQ(view->getVisibleSize(), engine::Size(c.designW, c.designH));
    }
}

TEST_F(DirectorTest, ScissorInDesignUnitsTruncatesThePixelRect)
{
    headless::setFrameSize(1280, 720);
    const float designWidth = 1280.0f * 640.0f / 720.0f;
    headless::setDesignResolution(designWidth, 640);
    const float offsetX = (designWidth - 960.0f) / 2.0f;
    const engine::Rect pixels =
        Director::getInstance()->getOpenGLView()->scissorRectInPixels(142.0f + offsetX, 120.0f, 131.0f, 448.0f);
    // The scale is 1.125 and offsetX is 88.89, so x is 230.89 * 1.125 = 259.75 and becomes 259;
    // the width of 147.375 becomes 147. Rounding to the nearest would give 260 for x.
    EXPECT_EQ(pixels, engine::Rect(259, 135, 147, 504));

    // With a letterbox the viewport origin is added before truncation.
    headless::setFrameSize(1024, 768);
    headless::setDesignResolution(960, 640);
    // The scale is 1.0667, so y is 42.67 + 10.67 = 53.33 and becomes 53. Truncating the two parts
    // before adding them would give 52.
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->scissorRectInPixels(10, 10, 100, 100),
              engine::Rect(10, 53, 106, 106));
}

TEST_F(DirectorTest, ContextAttributesAreKeptForTheSurface)
{
    // Set and read through static calls, so the attributes need no view object to hold them.
    engine::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
    const engine::GLContextAttrs attributes = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attributes.alphaBits, 8);
    EXPECT_EQ(attributes.depthBits, 24);
    EXPECT_EQ(attributes.stencilBits, 8);
}

}  // namespace
