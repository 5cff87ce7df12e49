#include "widget_test_support.h"

#include "engine/http_client.h"
#include "engine/main_thread_queue.h"
#include "engine/settings_store.h"
#include "engine/texture_cache.h"

namespace {

namespace headless = engine::headless;

using EndTest = enginetest::WidgetTest;

// The end through the frame loop, with work out on both engine workers and a value not yet flushed: the
// value reaches the disk, and neither worker's result reaches the game.
TEST_F(EndTest, TheFrameLoopsEndFlushesTheStoreAndStopsBothWorkers)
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
