/*
 * Takes the engine from an empty view to a running first scene, then stops and restarts animation
 * as the app leaves and regains the foreground. The launch steps build on each other: the design
 * resolution comes from the window size, the layout offsets in Util come from the design
 * resolution, and the first scene is placed by those offsets. The launch count and the sound
 * switches come from the settings store.
 */
#include "GameApplication.h"

#include "LoadingCFG.h"
#include "Util.h"
#include "bridge/SendMessageWithParams.h"

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/texture_cache.h"

#include <cstdint>

// Our texture archives are not encrypted, so no key is needed; a build that ships encrypted archives passes
// its key at configure time (GAME_TEXTURE_ARCHIVE_KEY) instead of keeping it in the sources.
#ifndef GAME_TEXTURE_ARCHIVE_KEY
#define GAME_TEXTURE_ARCHIVE_KEY 0, 0, 0, 0
#endif

namespace {

const char* const kViewName = "grevo slots";
// A configured key must expand to at most four comma-separated 32-bit values, or this does not
// compile.
const std::uint32_t kTextureArchiveKey[4] = {GAME_TEXTURE_ARCHIVE_KEY};
const int kRateCounterLimit = 6;

}  // namespace

void GameApplication::initGLContextAttrs()
{
    engine::GLContextAttrs attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attributes);
}

bool GameApplication::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = engine::GLView::create(kViewName);
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    engine::TextureCache::getInstance()->setTextureArchiveKey(kTextureArchiveKey[0], kTextureArchiveKey[1],
                                                              kTextureArchiveKey[2], kTextureArchiveKey[3]);
    director->setKeepScreenOn(true);

    const engine::Size screen = director->getWinSize();
    const float w = screen.width;
    const float h = screen.height;
    float designWidth = Util::kLayoutWidth;
    float designHeight = Util::kLayoutHeight;
    // Stretches the axis with room to spare, so the whole 960 x 640 layout fits and the design
    // keeps the window's shape. A 1920 x 1080 window gives 1.6875 <= 2, so the design is about
    // 1137.8 x 640; 1024 x 768 gives 1.2 > 1.07, so it is 960 x 720.
    if (h / Util::kLayoutHeight <= w / Util::kLayoutWidth) {
        designWidth = w * Util::kLayoutHeight / h;
    } else {
        designHeight = h * Util::kLayoutWidth / w;
    }
    view->setDesignResolutionSize(designWidth, designHeight, engine::ResolutionPolicy::SHOW_ALL);

    engine::log(">>device resolution, width:%.1f, height:%.1f", w, h);
    engine::log(">>design resolution, width:%.1f, height:%.1f, scale:%f", designWidth, designHeight,
                designWidth / w);
    engine::log(">>fix width:%d, fix height:%d", static_cast<int>(Util::kLayoutWidth),
                static_cast<int>(Util::kLayoutHeight));
    engine::log(">>offsetx:%f, offsety:%f, scale:%f", Util::offsetX(), Util::offsetY(), Util::scale());

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const int rateCounter = store->getIntegerForKey("rate_counter", 0);
    // Counting stops once rate_bool is set or the stored count is above 6: a stored 6 still
    // becomes 7, and 7 is left alone.
    if (rateCounter <= kRateCounterLimit && !store->getBoolForKey("rate_bool", false)) {
        store->setIntegerForKey("rate_counter", rateCounter + 1);
        store->flush();
    }

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Both switches count as on until a value has been stored.
    audio->setEffectsVolume(store->getBoolForKey("sound_on", true) ? 1.0f : 0.0f);
    audio->setBackgroundMusicVolume(store->getBoolForKey("music_on", true) ? 1.0f : 0.0f);

    director->runWithScene(LoadingCFG::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
    SendMessageWithParams("showCBADs", HostParams{{"cb", "Pause"}});
}
