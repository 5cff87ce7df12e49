/*
 * Runs the loading scenes on a headless stage and checks their timetable: 0.3 s shown before the
 * preload, another 0.3 s after the last picture is reported, then a 0.5 s fade to the next scene.
 * ProbeLoading replaces the lists and the completion of LobbyLoading, so counting and timing can
 * be tested without a next scene, while other tests use LoadingGrevo and LoadingGame as they are.
 * The fade tests wait in a fixed order: until getImages is filled, until getLoadedCount reaches
 * the total, until a transition runs.
 */
#include "Game1.h"
#include "Game2.h"
#include "Game3.h"
#include "Game4.h"
#include "Game5.h"
#include "Game6.h"
#include "Game7.h"
#include "Game8.h"
#include "LoadingFactory.h"
#include "LoadingGame.h"
#include "LoadingGrevo.h"
#include "LobbyGrevo.h"
#include "LobbyLoading.h"
#include "game/support/front_stage.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/testing/headless.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;

using LoadingScenes = testsupport::FrontStage;

engine::TextureCache* textures()
{
    return engine::TextureCache::getInstance();
}

// The cache is asked by full path, so the name is resolved first. A file that resolves to an empty
// path counts as not cached.
bool cached(const std::string& picture)
{
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(picture);
    return !path.empty() && textures()->getTextureForKey(path) != nullptr;
}

std::vector<std::string> preloadedEffects()
{
    std::vector<std::string> paths;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecorder()->getCalls()) {
        if (call.kind == engine::AudioCall::Kind::PreloadEffect) {
            paths.push_back(call.path);
        }
    }
    return paths;
}

// A loading scene with lists of the test's choosing that counts how often it completes, and when.
class ProbeLoading : public LobbyLoading {
public:
    static ProbeLoading* create(std::vector<std::string> effects, std::vector<std::string> pictures)
    {
        return engine::createWith<ProbeLoading>([&](ProbeLoading& probe) {
            probe.effects = std::move(effects);
            probe.pictures = std::move(pictures);
            return probe.init();
        });
    }
    std::vector<std::string> sfx() override { return effects; }
    // Counts the calls, so a test can see both when the preload begins and that the list is not
    // fetched a second time.
    std::vector<std::string> gfx() override
    {
        ++listsAsked;
        return pictures;
    }
    // Takes the place of the inherited completion: it notes the time and changes no scene, so the
    // probe stays and a second completion would show up as a second entry.
    void onComplete(float) override { completions.push_back(headless::elapsed()); }

    std::vector<std::string> effects;
    std::vector<std::string> pictures;
    int listsAsked = 0;
    std::vector<double> completions;
};

// probe is a plain pointer to a child of the scene, to be used while that scene lives. enteredAt
// is the clock at the scene change, from which the first 0.3 s are measured.
struct LoadingLayer {
    ProbeLoading* probe;
    double enteredAt;
};

LoadingLayer enterProbe(std::vector<std::string> effects, std::vector<std::string> pictures)
{
    ProbeLoading* probe = ProbeLoading::create(std::move(effects), std::move(pictures));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(probe);
    engine::Director::getInstance()->replaceScene(scene);
    const double at = headless::elapsed();
    headless::step();
    return {probe, at};
}

// Builds 20 shared names plus the machine's two backgrounds, 22 in all; machine 3 has two more,
// 24. The result is compared as a whole vector, so the order has to match that of
// LoadingGame::gfx.
std::vector<std::string> machinePictures(int machine)
{
    std::vector<std::string> pictures{
        "qv/gfx/img_game_panel.png",  "qv/gfx/btn_addbet.png",       "qv/gfx/btn_subbet.png",
        "qv/gfx/btn_boost.png",       "qv/gfx/btn_paytable.png",     "qv/gfx/btn_spin_nor.png",
        "qv/gfx/btn_spin_auto.png",   "qv/gfx/btn_spin_free.png",    "qv/gfx/btn_double.png",
        "qv/gfx/img_megawin.png",     "qv/gfx/img_levelup.png",      "qv/gfx/img_doublegame_bg.png",
        "qv/gfx/img_doubletimes.png", "qv/gfx/img_doubletips.png",   "qv/gfx/img_doublewin_bg.png",
        "qv/gfx/img_doubletitle.png", "qv/gfx/btn_takewin.png",      "qv/gfx/btn_tapblack.png",
        "qv/gfx/btn_tapred.png",      "qv/gfx/img_congrat_bg.png",
        "qv/gfx/img_qv" + std::to_string(machine) + "_slots_bg.png",
        "qv/gfx/img_qv" + std::to_string(machine) + "_game_bg.png",
    };
    if (machine == 3) {
        pictures.push_back("qv/gfx/qv3_migame_bg.png");
        pictures.push_back("qv/gfx/qv3-migame_blade.png");
    }
    return pictures;
}

TEST_F(LoadingScenes, TheListsNameTheLobbyAndEachMachinesPictures)
{
    LoadingGrevo* lobby = LoadingGrevo::create();
    EXPECT_EQ(lobby->sfx(), std::vector<std::string>{"qv/sfx/bg2"});
    EXPECT_EQ(lobby->gfx(), (std::vector<std::string>{"qv/gfx/img_lobby2.png", "qv/gfx/img_card2_1.png",
                                                      "qv/gfx/img_card2_2.png", "qv/gfx/img_card2_3.png",
                                                      "qv/gfx/img_card2_4.png", "qv/gfx/img_card2_5.png",
                                                      "qv/gfx/img_card2_6.png", "qv/gfx/img_card2_7.png"}));
    for (int machine = 1; machine <= 8; ++machine) {
        LoadingGame* loading = LoadingGame::create(machine);
        ASSERT_NE(loading, nullptr);
        EXPECT_TRUE(loading->sfx().empty()) << machine;
        EXPECT_EQ(loading->gfx(), machinePictures(machine)) << machine;
        EXPECT_EQ(loading->gfx().size(), machine == 3 ? 24u : 22u) << machine;
    }
}

TEST_F(LoadingScenes, EachPictureIsCountedOnceAndTheSceneCompletesOnce0_3sAfterTheLast)
{
    const std::string panel = "qv/gfx/img_game_panel.png";
    const std::string lobby = "qv/gfx/img_lobby2.png";
    const std::string card = "qv/gfx/img_card2_1.png";
    const std::string missing = "qv/gfx/no_such_picture.png";
    struct Case {
        const char* what;
        std::vector<std::string> preloadedBefore;
        std::vector<std::string> pictures;
    };
    // The cases differ in when the answers come. With cached pictures the count rises while
    // requests are still being made, with a mix it rises in both ways, and an empty list has no
    // answer at all yet still has to complete once.
    const Case cases[] = {
        {"nothing cached", {}, {panel, lobby, card}},
        {"all cached: every answer inside its request", {panel, lobby, card}, {panel, lobby, card}},
        {"the first cached, the others later", {panel}, {panel, lobby, card}},
        {"the last cached, the others later", {card}, {panel, lobby, card}},
        {"a missing picture counts too", {}, {panel, missing}},
        {"only missing pictures", {}, {missing}},
        {"no pictures at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh stage: a picture or a recorded call left from the case before
        // would spoil the cache and effect checks.
        startStage({});
        headless::setFrameDt(kDt);
        for (const std::string& picture : c.preloadedBefore) {
            ASSERT_NE(textures()->addImage(picture), nullptr);
        }
        const LoadingLayer loading = enterProbe({"qv/sfx/button", "qv/sfx/bg2"}, c.pictures);
        ProbeLoading* probe = loading.probe;

        stepSeconds(0.28);
        EXPECT_EQ(probe->listsAsked, 0) << "shown 0.3 s before the preload";
        EXPECT_TRUE(preloadedEffects().empty());
        ASSERT_GE(secondsUntil([probe] { return probe->listsAsked > 0; }, 0.05), 0.0);
        EXPECT_NEAR(headless::elapsed() - loading.enteredAt, 0.3, kDt + 1e-6);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        EXPECT_EQ(preloadedEffects(), (std::vector<std::string>{files->fullPathForFilename("qv/sfx/button.mp3"),
                                                                files->fullPathForFilename("qv/sfx/bg2.mp3")}));

        const auto total = static_cast<int>(c.pictures.size());
        // awaitWorker is given the condition for going on waiting, the opposite of secondsUntil.
        // With no pictures the condition is 0 < 0, false from the start.
        ASSERT_TRUE(awaitWorker([probe, total] { return probe->getLoadedCount() < total; }));
        const double lastReport = headless::elapsed();
        EXPECT_EQ(probe->getLoadedCount(), total);
        EXPECT_EQ(probe->getImages(), c.pictures);
        EXPECT_TRUE(probe->completions.empty());

        // One second is over three times the delay, so a second completion has time to appear
        // before they are counted.
        stepSeconds(1.0);
        ASSERT_EQ(probe->completions.size(), 1u);
        EXPECT_GE(probe->completions[0] - lastReport, 0.3 - kDt - 1e-6);
        EXPECT_LE(probe->completions[0] - lastReport, 0.3 + kDt + 1e-6);
        EXPECT_EQ(probe->getLoadedCount(), total) << "nothing reported twice";
        EXPECT_EQ(probe->listsAsked, 1);
        EXPECT_EQ(preloadedEffects().size(), 2u);
        // True is expected for each picture but the missing one, which was counted and yet leaves
        // nothing in the cache.
        for (const std::string& picture : c.pictures) {
            EXPECT_EQ(cached(picture), picture != missing) << picture;
        }
    }
}

TEST_F(LoadingScenes, TheLobbyPreloaderFadesToTheLobbyInHalfASecond)
{
    enter(LoadingGrevo::scene());
    LoadingGrevo* loading = running<LoadingGrevo>();
    ASSERT_NE(loading, nullptr);
    // Copied now because the lobby has replaced the loading scene by the time the pictures are
    // checked at the end.
    const std::vector<std::string> pictures = loading->gfx();
    EXPECT_EQ(showing(loading, "qv/gfx/img_loading_bg.png").size(), 1u);
    EXPECT_TRUE(drawnAt("qv/gfx/img_loading_bg.png", {474.5f, 380.5f}));

    // getImages stays empty until the preload starts, so this wait covers the 0.3 s before it.
    // Without it the worker would be awaited before anything was requested.
    ASSERT_GE(secondsUntil([loading] { return !loading->getImages().empty(); }, 0.4), 0.0);
    ASSERT_TRUE(awaitWorker([loading] { return loading->getLoadedCount() < 8; }));
    ASSERT_GE(secondsUntil([] { return headless::isTransitionRunning(); }, 0.4), 0.0);
    // While a transition runs it is itself the running scene; the lobby is found inside it as the
    // scene fading in.
    auto* fade = dynamic_cast<engine::TransitionFade*>(headless::runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_NE(layerIn<LobbyGrevo>(fade->getInScene()), nullptr);

    EXPECT_NEAR(secondsUntil([] { return !headless::isTransitionRunning(); }, 1.0), 0.5, 2 * kDt);
    EXPECT_NE(running<LobbyGrevo>(), nullptr);
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(cached(picture)) << picture;
    }
    // The lobby is running by now, so the count covers both scenes: bg2 must have been preloaded
    // once in all, not once by each.
    const std::vector<std::string> effects = preloadedEffects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(),
                         engine::FileUtils::getInstance()->fullPathForFilename("qv/sfx/bg2.mp3")),
              1);
    EXPECT_EQ(resourceErrors(), std::vector<std::string>{});
}

TEST_F(LoadingScenes, AMachinesLoadingSceneFadesToThatMachinesSceneInHalfASecond)
{
    struct Case {
        int machine;
        // Captureless lambdas convert to this plain function pointer, which lets a table row name
        // a class that layerIn takes as a template argument.
        bool (*isItsScene)(engine::Scene*);
    };
    const Case cases[] = {
        {1, [](engine::Scene* scene) { return layerIn<Game1>(scene) != nullptr; }},
        {2, [](engine::Scene* scene) { return layerIn<Game2>(scene) != nullptr; }},
        {3, [](engine::Scene* scene) { return layerIn<Game3>(scene) != nullptr; }},
        {4, [](engine::Scene* scene) { return layerIn<Game4>(scene) != nullptr; }},
        {5, [](engine::Scene* scene) { return layerIn<Game5>(scene) != nullptr; }},
        {6, [](engine::Scene* scene) { return layerIn<Game6>(scene) != nullptr; }},
        {7, [](engine::Scene* scene) { return layerIn<Game7>(scene) != nullptr; }},
        {8, [](engine::Scene* scene) { return layerIn<Game8>(scene) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        startStage({{"chips", "5000"}});
        headless::setFrameDt(kDt);
        enter(LoadingGame::scene(c.machine));
        LoadingGame* loading = running<LoadingGame>();
        ASSERT_NE(loading, nullptr);
        const int total = static_cast<int>(loading->gfx().size());
        ASSERT_GE(secondsUntil([loading] { return !loading->getImages().empty(); }, 0.4), 0.0);
        ASSERT_TRUE(awaitWorker([loading, total] { return loading->getLoadedCount() < total; }));
        ASSERT_GE(secondsUntil([] { return headless::isTransitionRunning(); }, 0.4), 0.0);
        auto* fade = dynamic_cast<engine::TransitionFade*>(headless::runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
        // The same check runs on the scene fading in and on the running scene afterwards, so a
        // fade that ends elsewhere is caught.
        EXPECT_TRUE(c.isItsScene(fade->getInScene()));
        EXPECT_NEAR(secondsUntil([] { return !headless::isTransitionRunning(); }, 1.0), 0.5, 2 * kDt);
        EXPECT_TRUE(c.isItsScene(headless::runningScene()));
        EXPECT_EQ(resourceErrors(), std::vector<std::string>{});
    }
}

TEST_F(LoadingScenes, AMachineNumberWithoutAMachineLogsAndStaysOnTheLoadingPicture)
{
    // 0 and 9 lie just outside the machines 1 to 8, and -2 is negative. The preload still has to
    // report 22 pictures, so the number is turned down after the loading, not before it.
    for (const int machine : {0, 9, -2}) {
        SCOPED_TRACE(machine);
        startStage({});
        headless::setFrameDt(kDt);
        enter(LoadingGame::scene(machine));
        LoadingGame* loading = running<LoadingGame>();
        ASSERT_NE(loading, nullptr);
        ASSERT_GE(secondsUntil([loading] { return !loading->getImages().empty(); }, 0.4), 0.0);
        ASSERT_TRUE(awaitWorker([loading] { return loading->getLoadedCount() < 22; }));
        // Long enough for the 0.3 s pause and a 0.5 s fade, so a scene change begun by mistake
        // would be over and the pointer comparison below would catch it.
        stepSeconds(2.0);
        EXPECT_EQ(log.count("no avaliable game"), 1u);
        EXPECT_EQ(running<LoadingGame>(), loading);
        EXPECT_FALSE(headless::isTransitionRunning());
    }
}

TEST_F(LoadingScenes, TheBackKeyInALoadingSceneShutsTheHostDownAndEndsTheGame)
{
    struct Case {
        // This text is more than a label: when it ends in "preloads" the loop steps 0.32 s first,
        // so that the key arrives after the preload has begun. Rewording it can drop that step.
        const char* what;
        engine::Scene* (*scene)();
    };
    const Case cases[] = {
        {"the lobby preloader", [] { return LoadingGrevo::scene(); }},
        {"a machine's loading scene", [] { return LoadingGame::scene(2); }},
        {"a machine's loading scene while it preloads", [] { return LoadingGame::scene(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startStage({});
        headless::setFrameDt(kDt);
        enter(c.scene());
        if (std::string(c.what).ends_with("preloads")) {
            stepSeconds(0.32);
        }
        // Another key goes first, to show that a release alone does not shut the host down. The
        // log line counted below must appear once after both releases.
        headless::keyReleased(engine::KeyCode::NONE);
        EXPECT_TRUE(host.named("aws_shutdown").empty()) << "only the back key ends the game";
        headless::keyReleased(engine::KeyCode::BACK);
        EXPECT_EQ(log.count(">>onKeyReleased:1"), 1u);
        EXPECT_EQ(host.named("aws_shutdown").size(), 1u);
        headless::step();
        EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    }
}

TEST_F(LoadingScenes, TheFactoryMakesTheLobbyPreloaderAndNothingElse)
{
    engine::Scene* lobby = LoadingFactory::create(2);
    ASSERT_NE(lobby, nullptr);
    EXPECT_NE(layerIn<LoadingGrevo>(lobby), nullptr);

    engine::Scene* before = headless::runningScene();
    for (const int type : {0, 1, 3, -1, 100}) {
        SCOPED_TRACE(type);
        // The assertion count carries over from one type to the next, so the check is on its
        // growth by one. The log is cleared so that the failing call's line is the only one in it.
        const int assertions = engine::assertionCount();
        log.clear();
        engine::Scene* none = LoadingFactory::create(type);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(engine::assertionCount(), assertions + 1);
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("no proper loaing scene?"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Classes/LoadingFactory"), std::string::npos) << lines[0];
        // What a caller would do with it: the engine keeps the scene it runs.
        engine::Director::getInstance()->replaceScene(none);
        headless::step();
        EXPECT_EQ(headless::runningScene(), before);
    }
}

}  // namespace
