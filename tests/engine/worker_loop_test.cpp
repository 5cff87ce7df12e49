#include "widget_test_support.h"

#include "engine/http_client.h"
#include "engine/main_thread_queue.h"
#include "engine/settings_store.h"
#include "engine/texture_cache.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;

using WorkerLoopTest = enginetest::WidgetTest;

// The loading scenes' pattern: textures requested from a timer. A cached one answers inside its request; a
// decoded one in the hand-over phase of a later frame, after that frame's timers and before its drawing.
TEST_F(WorkerLoopTest, TextureLoadsAnswerInTheHandOverPhaseOfAFrame)
{
    engine::Scene* scene = startScene();
    writePng("qv/gfx/cached.png", 2, 2);
    writePng("qv/gfx/fresh.png", 2, 2);
    auto* textures = engine::TextureCache::getInstance();
    ASSERT_NE(textures->addImage("qv/gfx/cached.png"), nullptr);
    const auto note = [this](const std::string& what) {
        events.push_back(what + " " + std::to_string(enginetest::currentFrame()));
    };
    scene->schedule([note](float) { note("timer"); }, "tick");
    scene->scheduleOnce(
        [note, textures](float) {
            for (const char* name : {"qv/gfx/cached.png", "qv/gfx/fresh.png"}) {
                note(std::string("request ") + name);
                textures->addImageAsync(name, [note, name](engine::Texture* texture) {
                    note(std::string(texture != nullptr ? "loaded " : "failed ") + name);
                });
            }
        },
        0.0f, "load");
    headless::step();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "timer 2");
    EXPECT_EQ(events[1], "request qv/gfx/cached.png 2");
    EXPECT_EQ(events[2], "loaded qv/gfx/cached.png 2");
    EXPECT_EQ(events[3], "request qv/gfx/fresh.png 2");

    // A quick loader can answer in the request's own frame: its hand-over phase comes after the timers.
    while (events.back().rfind("loaded qv/gfx/fresh.png", 0) != 0) {
        ASSERT_TRUE(headless::waitForHandOver(std::chrono::seconds(10))) << "the loader never answered";
    }
    const std::string frame = std::to_string(headless::frameCount());
    EXPECT_EQ(events.back(), "loaded qv/gfx/fresh.png " + frame);
    EXPECT_NE(std::find(events.rbegin() + 1, events.rend(), "timer " + frame), events.rend())
        << "the answer comes after its frame's timers";
}

// The end through the frame loop, with work out on both engine workers and a value not yet flushed: the
// value reaches the disk, and neither worker's result reaches the game.
TEST_F(WorkerLoopTest, TheFrameLoopsEndFlushesTheStoreAndStopsBothWorkers)
{
    startScene();
    auto* store = engine::SettingsStore::getInstance();
    store->open(resources.path() + "settings");
    store->setStringForKey("chips", "12345");
    writePng("qv/gfx/card.png", 4, 4);
    int textureCalls = 0;
    engine::TextureCache::getInstance()->addImageAsync("qv/gfx/card.png", [&](engine::Texture*) { ++textureCalls; });
    int httpCalls = 0;
    engine::HttpClient::getInstance()->send(
        {"https://127.0.0.1:9/config", [&](engine::HttpClient*, engine::HttpResponse*) { ++httpCalls; }});

    engine::Director::getInstance()->end();
    headless::step();
    ASSERT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(engine::MainThreadQueue::pendingCount(), 0u);
    headless::step(3);
    EXPECT_EQ(textureCalls, 0);
    EXPECT_EQ(httpCalls, 0);

    store->open(resources.path() + "settings");
    EXPECT_EQ(store->getStringForKey("chips"), "12345");
}

}  // namespace
