// The texture cache: images loaded by name, keyed by their full path, synchronously or on a loader thread.
#pragma once

#include "engine/texture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The cached texture for the name (a registered key or the name's full path), or the image decoded
    // now. A missing or unreadable file is a logged error and null. The cache keeps a reference.
    Texture* addImage(const std::string& name);

    // The name is resolved now. A cached texture is handed to the function at once, inside this call;
    // otherwise the loader thread decodes the file and the function runs on the main loop, with null for
    // an unreadable file. Exactly once per request; several requests for one file share one decode.
    // After the end, requests are dropped.
    using AsyncCallback = std::function<void(Texture* texture)>;
    void addImageAsync(const std::string& name, AsyncCallback callback);

    Texture* getTextureForKey(const std::string& key) const;
    // Registers a transparent texture of the given size under the key, without any file.
    Texture* addBlankTexture(const std::string& key, int width, int height);
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    // The key of encrypted texture archives: stored, not used (encrypted containers are refused).
    void setTextureArchiveKey(std::uint32_t word0, std::uint32_t word1, std::uint32_t word2, std::uint32_t word3);
    const std::array<std::uint32_t, 4>& getTextureArchiveKey() const { return archiveKey_; }

    // The end: the loader is stopped and joined, waiting requests are dropped, no callback runs any more.
    void shutdown();
    // Test reset: a shutdown, an empty cache, a zero archive key, and async loading works again.
    void reset();

private:
    struct Loader;
    struct Decoded;
    TextureCache() = default;
    Texture* cacheDecoded(const std::string& key, Decoded& decoded);
    void finishAsync(const std::string& fullPath, Decoded& decoded);

    std::map<std::string, Retained<Texture>> textures_;
    std::map<std::string, std::vector<AsyncCallback>> waiting_;
    std::shared_ptr<Loader> loader_;
    std::array<std::uint32_t, 4> archiveKey_{};
    bool ended_ = false;
};

}  // namespace engine
