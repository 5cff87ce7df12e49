// LobbyLoading: the loading picture shown while the next scene's sounds and pictures are preloaded; each
// loading scene says what to load (sfx, gfx) and where to go once everything has come in (onComplete).
#pragma once

#include "engine/layer.h"

#include <string>
#include <vector>

namespace engine {
class Event;
class Texture;
}  // namespace engine

class LobbyLoading : public engine::Layer {
public:
    // The sound effects to preload, named without extension.
    virtual std::vector<std::string> sfx() = 0;
    // The pictures to preload, in order.
    virtual std::vector<std::string> gfx() = 0;
    // Leaves for the next scene; the argument is not used.
    virtual void onComplete(float) = 0;
    // The preload: the effects at once, then every picture through the texture cache's loader.
    virtual void async(float);

    // The loading picture, the back key, and the preload 0.3 s later.
    bool init() override;
    // One picture has been reported (loaded or not); the last one schedules onComplete.
    void onAsyncImg(engine::Texture* texture);
    // The back key tells the host that the game shuts down, then ends it.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;

    const std::vector<std::string>& getImages() const { return images; }
    int getLoadedCount() const { return loadedCount; }

protected:
    std::vector<std::string> images;
    int loadedCount = 0;
};
