#include "LobbyLoading.h"

#include "DataCenter.h"
#include "Util.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace {

constexpr float kShownFor = 0.3f;
constexpr float kCompleteAfter = 0.3f;

}  // namespace

bool LobbyLoading::init()
{
    if (!Layer::init()) {
        return false;
    }
    setKeyboardEnabled(true);
    engine::Sprite* picture = Util::create("qv/gfx/img_loading_bg.png", false);
    picture->setPosition(474.5f, 380.5f);
    addChild(picture);
    scheduleOnce(&LobbyLoading::async, kShownFor);
    return true;
}

void LobbyLoading::async(float)
{
    for (const std::string& effect : sfx()) {
        Util::preloadEffect(effect.c_str());
    }
    // The whole list is in place before the first request: the texture cache answers a picture it holds
    // inside the request, so the count may reach the total before this loop ends.
    images = gfx();
    loadedCount = 0;
    for (const std::string& image : images) {
        // The answer keeps the layer alive until it has been counted.
        engine::Retained<LobbyLoading> self(this);
        engine::TextureCache::getInstance()->addImageAsync(
            image, [self](engine::Texture* texture) { self->onAsyncImg(texture); });
    }
    if (images.empty()) {
        scheduleOnce(&LobbyLoading::onComplete, kCompleteAfter);
    }
}

void LobbyLoading::onAsyncImg(engine::Texture*)
{
    ++loadedCount;
    if (loadedCount == static_cast<int>(images.size())) {
        scheduleOnce(&LobbyLoading::onComplete, kCompleteAfter);
    }
}

void LobbyLoading::onKeyReleased(engine::KeyCode keyCode, engine::Event*)
{
    engine::log(">>onKeyReleased:%d", static_cast<int>(keyCode));
    if (keyCode == engine::KeyCode::BACK) {
        DataCenter::sharedCenter()->awsShutdown();
        engine::Director::getInstance()->end();
    }
}
