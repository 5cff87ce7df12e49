#include "engine/texture_cache.h"

#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/image_decoder.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace engine {

// Result of one decode: an empty image means failure, and error then holds the reason that
// cacheDecoded() logs.
struct TextureCache::Decoded {
    std::optional<DecodedImage> image;
    std::string error;
};

namespace {

// Runs on either thread: reads and decodes without touching the cache.
void decodeFile(const std::string& fullPath, std::optional<DecodedImage>& image, std::string& error)
{
    const auto bytes = FileUtils::readBytes(fullPath);
    if (!bytes) {
        error = "the file cannot be read";
        return;
    }
    image = decodeImage(fullPath, *bytes, error);
}

}  // namespace

// The worker thread and its queue of paths. It must be owned by a shared_ptr, because the thread
// and each posted result hold a reference that keeps it alive until they are done.
struct TextureCache::Loader : std::enable_shared_from_this<Loader> {
    void start() { thread = std::thread([self = shared_from_this()] { self->run(); }); }

    void enqueue(const std::string& fullPath)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            paths.push_back(fullPath);
        }
        wake.notify_one();
    }

    // A decode in progress finishes first; it is bounded by the image size limit.
    void stop()
    {
        {
            // Set under the mutex, so that the worker cannot miss the change between testing its
            // condition and going to sleep.
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            paths.clear();
        }
        wake.notify_all();
        thread.join();
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !paths.empty(); });
            if (stopping) {
                return;
            }
            const std::string fullPath = std::move(paths.front());
            paths.pop_front();
            // Unlocked while decoding, so that enqueue() and stop() on the main thread need not
            // wait for the file just to take the mutex.
            lock.unlock();
            auto decoded = std::make_shared<Decoded>();
            decodeFile(fullPath, decoded->image, decoded->error);
            lock.lock();
            // Checked again because stop() may have run during the decode; the result is then
            // dropped.
            if (stopping) {
                return;
            }
            MainThreadQueue::post([self = shared_from_this(), fullPath, decoded] {
                // A result already posted when stop() ran is dropped here. The flag belongs to
                // this loader and stays true, so the check still holds after reset() has cleared
                // ended_ and a new loader has started.
                if (!self->stopping) {
                    TextureCache::getInstance()->finishAsync(fullPath, *decoded);
                }
            });
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> paths;
    bool stopping = false;
    std::thread thread;
};

TextureCache* TextureCache::getInstance()
{
    // The hooks are registered once, on first use; neither deletes the instance, so the pointer
    // stays valid across a reset.
    static TextureCache* instance = [] {
        auto* created = new TextureCache();
        registerEndHook([created] { created->shutdown(); });
        registerResetHook([created] { created->reset(); });
        return created;
    }();
    return instance;
}

Texture* TextureCache::cacheDecoded(const std::string& key, Decoded& decoded)
{
    if (!decoded.image) {
        log("texture %s not loaded: %s", key.c_str(), decoded.error.c_str());
        return nullptr;
    }
    auto texture = Retained<Texture>::adopt(new Texture());
    if (!texture->init(key, decoded.image->width, decoded.image->height, std::move(decoded.image->pixels))) {
        return nullptr;
    }
    return textures_.emplace(key, std::move(texture)).first->second.get();
}

Texture* TextureCache::addImage(const std::string& name)
{
    // Tried by the plain name first, since a texture from addBlankTexture() may be stored under a
    // key that is no file path. Files are stored under their full path, so two names that resolve
    // to the same file share one texture.
    if (Texture* registered = getTextureForKey(name)) {
        return registered;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) {
        return nullptr;
    }
    if (Texture* cached = getTextureForKey(fullPath)) {
        return cached;
    }
    Decoded decoded;
    decodeFile(fullPath, decoded.image, decoded.error);
    return cacheDecoded(fullPath, decoded);
}

// A texture that is already cached reaches the callback before this returns; otherwise the
// callback runs later from the main thread queue, with null if loading fails.
void TextureCache::addImageAsync(const std::string& name, AsyncCallback callback)
{
    if (ended_) {
        log("texture request after the end dropped: %s", name.c_str());
        return;
    }
    if (Texture* registered = getTextureForKey(name)) {
        callback(registered);
        return;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    // A name that resolves to nothing goes on with an empty path: its load fails in the loader,
    // and the callback gets null later like that of an unreadable file.
    if (Texture* cached = fullPath.empty() ? nullptr : getTextureForKey(fullPath)) {
        callback(cached);
        return;
    }
    auto& callbacks = waiting_[fullPath];
    callbacks.push_back(std::move(callback));
    // Only the first request for a path queues it. Three requests made before the result arrives
    // cause one decode and three callbacks, in request order.
    if (callbacks.size() > 1) {
        return;
    }
    if (!loader_) {
        auto loader = std::make_shared<Loader>();
        try {
            loader->start();
            // Stored only once the thread runs, so after a failed start the next request tries
            // again.
            loader_ = std::move(loader);
        } catch (const std::system_error& error) {
            log("texture loader cannot start (%s); decoding %s on the main thread", error.what(), fullPath.c_str());
            auto decoded = std::make_shared<Decoded>();
            decodeFile(fullPath, decoded->image, decoded->error);
            MainThreadQueue::post([this, fullPath, decoded] {
                if (!ended_) {
                    finishAsync(fullPath, *decoded);
                }
            });
            return;
        }
    }
    loader_->enqueue(fullPath);
}

void TextureCache::finishAsync(const std::string& fullPath, Decoded& decoded)
{
    const auto found = waiting_.find(fullPath);
    if (found == waiting_.end()) {
        return;
    }
    const std::vector<AsyncCallback> callbacks = std::move(found->second);
    waiting_.erase(found);

    // Held across the callbacks: one of them may empty the cache.
    Retained<Texture> texture;
    if (!fullPath.empty()) {
        texture.reset(getTextureForKey(fullPath));
        if (texture == nullptr) {
            texture.reset(cacheDecoded(fullPath, decoded));
        }
    }
    for (const AsyncCallback& callback : callbacks) {
        if (callback) {
            callback(texture.get());
        }
    }
}

Texture* TextureCache::getTextureForKey(const std::string& key) const
{
    const auto found = textures_.find(key);
    return found != textures_.end() ? found->second.get() : nullptr;
}

Texture* TextureCache::addBlankTexture(const std::string& key, int width, int height)
{
    // Zero passes this check. The upper limit also bounds the buffer below, which takes four bytes
    // per pixel: 2 x 3 gives 24.
    if (width < 0 || height < 0 || width > maxImageSide || height > maxImageSide) {
        log("blank texture %s: size %d x %d refused", key.c_str(), width, height);
        return nullptr;
    }
    removeTextureForKey(key);
    Decoded decoded;
    decoded.image = DecodedImage{width, height,
                                 std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    return cacheDecoded(key, decoded);
}

void TextureCache::removeTexture(Texture* texture)
{
    for (auto entry = textures_.begin(); entry != textures_.end(); ++entry) {
        if (entry->second == texture) {
            textures_.erase(entry);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    textures_.erase(key);
}

void TextureCache::removeAllTextures()
{
    textures_.clear();
}

void TextureCache::setTextureArchiveKey(std::uint32_t word0, std::uint32_t word1, std::uint32_t word2,
                                        std::uint32_t word3)
{
    archiveKey_ = {word0, word1, word2, word3};
}

void TextureCache::shutdown()
{
    ended_ = true;
    if (loader_) {
        loader_->stop();
        loader_.reset();
    }
    // Callbacks still waiting are dropped without being called.
    waiting_.clear();
}

void TextureCache::reset()
{
    shutdown();
    removeAllTextures();
    archiveKey_ = {};
    // Cleared last; the next asynchronous request then starts a fresh loader.
    ended_ = false;
}

}  // namespace engine
