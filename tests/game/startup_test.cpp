/*
 * Launches the application in the headless engine and checks the state it leaves behind: design
 * resolution, view, first scene, launch counter, volumes and the message sent on return from the
 * background. Screen size and stored settings have to be in place before
 * applicationDidFinishLaunching, which derives its results from them. The first scene runs only
 * after a further step. Tests that go through a table reset the engine and reopen the store for
 * each row, so one launch does not lean on the last.
 */
#include "GameApplication.h"
#include "LoadingCFG.h"
#include "Util.h"
#include "game/support/game_fixture.h"

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"
#include "engine/texture_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

using StartUp = testsupport::GameTest;

engine::SettingsStore* store()
{
    return engine::SettingsStore::getInstance();
}

engine::Director* director()
{
    return engine::Director::getInstance();
}

TEST_F(StartUp, TheDesignResolutionKeepsTheScreensAspectAroundTheLayout)
{
    struct Case {
        float screenWidth, screenHeight;
        float designWidth, designHeight;
        float offsetX, offsetY, scale;
    };
    // The layout is 960 x 640 and the design area grows along one axis only. For 1280 x 720 the
    // height stays 640 and the width becomes 640 * 1280 / 720 = 1137.78; the offset is half the
    // surplus, (1137.78 - 960) / 2 = 88.89, and the scale is 1137.78 / 960 = 1.1852. On a narrower
    // screen such as 1024 x 768 the width stays 960 and the height grows to 720, giving 40 and
    // 1.125.
    const Case cases[] = {
        {960, 640, 960, 640, 0, 0, 1},
        {1920, 1280, 960, 640, 0, 0, 1},
        {1280, 720, 1137.78f, 640, 88.89f, 0, 1.1852f},
        {1024, 768, 960, 720, 0, 40, 1.125f},
        {2560, 1600, 1024, 640, 32, 0, 1.0667f},
        {1136, 640, 1136, 640, 88, 0, 1.1833f},
        {640, 960, 960, 1440, 0, 400, 2.25f},
    };
    for (const Case& c : cases) {
        engine::headless::reset();
        store()->open(settingsFolder());
        // Set before the launch, because the design area is computed from the frame size at that
        // time.
        engine::headless::setFrameSize(c.screenWidth, c.screenHeight);
        GameApplication app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        const std::string screen = std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight);
        const engine::Size design = director()->getOpenGLView()->getDesignResolutionSize();
        EXPECT_NEAR(design.width, c.designWidth, 0.01f) << screen;
        EXPECT_NEAR(design.height, c.designHeight, 0.01f) << screen;
        EXPECT_NEAR(Util::offsetX(), c.offsetX, 0.01f) << screen;
        EXPECT_NEAR(Util::offsetY(), c.offsetY, 0.01f) << screen;
        EXPECT_NEAR(Util::scale(), c.scale, 0.0001f) << screen;
        // The design area has the screen's aspect, so show-all leaves no border.
        const engine::Rect& viewport = director()->getOpenGLView()->getViewPortRect();
        // Half a pixel of tolerance absorbs rounding in the float arithmetic.
        EXPECT_NEAR(viewport.size.width, c.screenWidth, 0.5f) << screen;
        EXPECT_NEAR(viewport.size.height, c.screenHeight, 0.5f) << screen;
    }
}

TEST_F(StartUp, TheLaunchLogsTheResolutions)
{
    engine::headless::setFrameSize(1280, 720);
    GameApplication app;
    app.applicationDidFinishLaunching();
    EXPECT_TRUE(log.contains(">>device resolution, width:1280.0, height:720.0"));
    // This scale is design over device, 1137.78 / 1280 = 0.888889. It is not the 1.185 of the
    // offsets line, which is design over layout.
    EXPECT_TRUE(log.contains(">>design resolution, width:1137.8, height:640.0, scale:0.888889"));
    EXPECT_TRUE(log.contains(">>fix width:960, fix height:640"));
    const auto lines = log.lines();
    // Matches only the leading digits, since the last places of 88.888... and 1.185... depend on
    // float rounding.
    const bool offsets = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind(">>offsetx:88.8", 0) == 0 &&
               line.find(", offsety:0.000000, scale:1.185") != std::string::npos;
    });
    EXPECT_TRUE(offsets);
}

TEST_F(StartUp, TheLaunchPreparesTheViewAndRunsTheStartUpScene)
{
    // Takes away any view already set, so the launch has to make one of its own and give it the
    // name checked below.
    director()->setOpenGLView(nullptr);
    GameApplication app;
    // Called before the launch because context attributes must be settled by the time a view is
    // created.
    app.initGLContextAttrs();
    const engine::GLContextAttrs attributes = engine::GLView::getGLContextAttrs();
    EXPECT_EQ((std::array<int, 6>{attributes.redBits, attributes.greenBits, attributes.blueBits, attributes.alphaBits,
                                  attributes.depthBits, attributes.stencilBits}),
              (std::array<int, 6>{8, 8, 8, 8, 24, 8}));

    EXPECT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(director()->getOpenGLView(), nullptr);
    EXPECT_EQ(director()->getOpenGLView()->getViewName(), "grevo slots");
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(director()->isKeepScreenOn());
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureArchiveKey(), (std::array<std::uint32_t, 4>{0, 0, 0, 0}));

    // The launch only hands the scene over; it becomes the running scene at the first step.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    engine::headless::step();
    engine::Scene* scene = director()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* frame = dynamic_cast<engine::LayerColor*>(scene->getChildren()[0]);
    ASSERT_NE(frame, nullptr);
    // The frame layer sits at the offsets with the size of the fixed layout, which centres that
    // layout in the larger design area.
    EXPECT_EQ(frame->getPosition(), engine::Vec2(Util::offsetX(), Util::offsetY()));
    EXPECT_EQ(frame->getContentSize(), engine::Size(960, 640));
    // Opacity 0 makes the layer's own colour invisible; it serves as a container for the loading
    // node.
    EXPECT_EQ(frame->getOpacity(), 0);
    ASSERT_EQ(frame->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LoadingCFG*>(frame->getChildren()[0]), nullptr);
}

TEST_F(StartUp, TheScenePlacesItsFrameAtTheOffsetsOfAWideScreen)
{
    engine::headless::setFrameSize(1280, 720);
    GameApplication app;
    app.applicationDidFinishLaunching();
    engine::headless::step();
    const engine::Node* frame = director()->getRunningScene()->getChildren()[0];
    EXPECT_NEAR(frame->getPosition().x, 88.89f, 0.01f);
    // A wide screen grows sideways only, so the vertical offset is exactly 0 and needs no
    // tolerance.
    EXPECT_EQ(frame->getPosition().y, 0.0f);
}

TEST_F(StartUp, LaunchesAreCountedForTheRatePromptUntilSevenOrRated)
{
    struct Case {
        std::optional<int> counter;
        bool rated;
        int after;
    };
    // An absent counter counts as 0. A launch adds 1 while the counter is below 7 and the player
    // has not rated, so 6 becomes 7, while 7 and 12 stay. With the rated flag set, 3 stays 3.
    // Negative values count up like the others, -4 to -3.
    const Case cases[] = {
        {std::nullopt, false, 1}, {0, false, 1}, {5, false, 6}, {6, false, 7},
        {7, false, 7},            {12, false, 12}, {3, true, 3}, {-4, false, -3},
    };
    for (const Case& c : cases) {
        engine::headless::reset();
        store()->open(settingsFolder());
        // The rows share one settings folder, so the counter written by the previous row has to go
        // before the absent case can mean anything.
        store()->deleteValueForKey("rate_counter");
        if (c.counter) {
            store()->setIntegerForKey("rate_counter", *c.counter);
        }
        store()->setBoolForKey("rate_bool", c.rated);
        // Puts the starting values on disk, so the launch begins from the same state in memory and
        // in the file.
        store()->flush();
        {
            // The application lives only in this block and is gone before the store is checked.
            GameApplication app;
            app.applicationDidFinishLaunching();
        }
        const std::string label = (c.counter ? std::to_string(*c.counter) : "absent") + (c.rated ? " rated" : "");
        // The default -100 is no expected result, so a missing key cannot pass for a counted
        // launch.
        EXPECT_EQ(store()->getIntegerForKey("rate_counter", -100), c.after)
            << label;
        // Whatever was counted reached the disk.
        restartStore();
        EXPECT_EQ(store()->getIntegerForKey("rate_counter", -100), c.after)
            << label;
        EXPECT_EQ(store()->getBoolForKey("rate_bool", false), c.rated) << label;
    }
}

TEST_F(StartUp, TheSoundSwitchesSetTheVolumes)
{
    struct Case {
        std::optional<bool> sound;
        std::optional<bool> music;
        float effects;
        float backgroundMusic;
    };
    // A missing switch counts as on. The two are independent: sound_on sets only the effects
    // volume and music_on only the background music, each to 0 or 1.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1, 1},
        {false, std::nullopt, 0, 1},
        {true, false, 1, 0},
        {false, false, 0, 0},
    };
    for (const Case& c : cases) {
        engine::headless::reset();
        store()->open(settingsFolder());
        // Clears what an earlier row stored; a row without a value must find the key missing, not
        // false.
        store()->deleteValueForKey("sound_on");
        store()->deleteValueForKey("music_on");
        if (c.sound) {
            store()->setBoolForKey("sound_on", *c.sound);
        }
        if (c.music) {
            store()->setBoolForKey("music_on", *c.music);
        }
        GameApplication app;
        app.applicationDidFinishLaunching();
        EXPECT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), c.effects);
        EXPECT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), c.backgroundMusic);
    }
}

TEST_F(StartUp, ComingBackFromTheBackgroundAsksForThePauseAdvertOnce)
{
    GameApplication app;
    app.applicationDidFinishLaunching();
    engine::headless::step();
    // Drops whatever the launch sent, so the counts below start from zero.
    host.clear();
    // The second round shows that the request is made on each return, not just on the first.
    for (int round = 1; round <= 2; ++round) {
        const std::size_t sentBefore = host.messages().size();
        app.applicationDidEnterBackground();
        EXPECT_FALSE(director()->isAnimationRunning());
        const std::uint64_t frames = engine::headless::frameCount();
        engine::headless::step(3);
        // While in the background, steps draw no frames, so the frame count stands still.
        EXPECT_EQ(engine::headless::frameCount(), frames);
        // Going to the background sends nothing; the request belongs to the return.
        EXPECT_EQ(host.messages().size(), sentBefore);

        app.applicationWillEnterForeground();
        EXPECT_TRUE(director()->isAnimationRunning());
        engine::headless::step();
        // Drawing resumes with a single frame; the three steps made in the background are not
        // caught up.
        EXPECT_EQ(engine::headless::frameCount(), frames + 1);
        const auto sent = host.named("showCBADs");
        // Messages pile up over the rounds, so one request per return gives as many as the round
        // number.
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(round));
        // Compares the whole object, so an additional parameter would fail as well as a wrong one.
        EXPECT_EQ(sent.back().params, [] {
            Json::Value params(Json::objectValue);
            params["cb"] = "Pause";
            return params;
        }());
        // The total equals the number of requests, so returning sends no other message.
        EXPECT_EQ(host.messages().size(), static_cast<std::size_t>(round));
    }
}

}  // namespace
