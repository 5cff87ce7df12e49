#include "engine/sprite_frame_cache.h"

#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/plist.h"
#include "engine/sprite_sheet.h"
#include "engine/texture_cache.h"

#include <cmath>

namespace engine {

namespace {

// Keeps the closing slash so that a file name can be appended directly: "ui/a.plist" gives "ui/",
// and a path without a slash gives an empty string.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The sheet's path with ".png" in place of its extension.
std::string pngBesideSheet(const std::string& sheetPath)
{
    const std::size_t slash = sheetPath.rfind('/');
    const std::size_t dot = sheetPath.rfind('.');
    // A dot in a folder name is not an extension: "v1.2/hero" must become "v1.2/hero.png", not
    // "v1.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? sheetPath.substr(0, dot) : sheetPath) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    static SpriteFrameCache* instance = [] {
        auto* created = new SpriteFrameCache();
        // A reset empties the cache but does not delete it, so a pointer to the instance stays
        // valid.
        registerResetHook([created] { created->removeSpriteFrames(); });
        return created;
    }();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetName)
{
    const std::string sheetPath = FileUtils::getInstance()->findFullPath(sheetName);
    if (sheetPath.empty()) {
        log("sprite sheet %s: not found", sheetName.c_str());
        return false;
    }
    // The resolved path is the key, so two names that lead to the same file count as one sheet.
    if (loadedSheets_.count(sheetPath) != 0) {
        return true;
    }
    const auto document = readPlistFile(sheetPath);
    if (!document) {
        return false;
    }
    std::string error;
    const auto sheet = readSpriteSheet(*document, error);
    if (!sheet) {
        log("sprite sheet %s: %s", sheetPath.c_str(), error.c_str());
        return false;
    }
    const std::string texturePath = sheet->textureFileName.empty()
                                        ? pngBesideSheet(sheetPath)
                                        : folderOf(sheetPath) + sheet->textureFileName;
    // Checked apart from the loading below so that the log tells a missing texture from an
    // unreadable one. No frame has been added yet when either check fails.
    if (!FileUtils::isFileExist(texturePath)) {
        log("sprite sheet %s: its texture %s is missing", sheetPath.c_str(), texturePath.c_str());
        return false;
    }
    Texture* texture = TextureCache::getInstance()->addImage(texturePath);
    if (texture == nullptr) {
        log("sprite sheet %s: its texture %s cannot be loaded", sheetPath.c_str(), texturePath.c_str());
        return false;
    }
    // A bad frame does not fail the sheet; the sound ones are still added.
    for (const std::string& problem : sheet->problems) {
        log("sprite sheet %s: %s left out", sheetPath.c_str(), problem.c_str());
    }
    for (const SheetFrame& entry : sheet->frames) {
        SpriteFrame* frame =
            SpriteFrame::create(texture, entry.rect, entry.rotated, entry.offset, entry.originalSize);
        if (frame == nullptr) {
            continue;
        }
        // The name is set before any alias is added, because addSpriteFrame names a frame that has
        // none. The aliases share this one frame object, with one reference each.
        frame->setName(entry.name);
        addSpriteFrame(frame, entry.name);
        for (const std::string& alias : entry.aliases) {
            addSpriteFrame(frame, alias);
        }
    }
    loadedSheets_.insert(sheetPath);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheetName)
{
    const std::string sheetPath = FileUtils::getInstance()->findFullPath(sheetName);
    return !sheetPath.empty() && loadedSheets_.count(sheetPath) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame == nullptr || name.empty()) {
        log("SpriteFrameCache: a frame needs a frame and a name");
        return;
    }
    if (frame->getName().empty()) {
        frame->setName(name);
    }
    frames_[name].reset(frame);
}

SpriteFrame* SpriteFrameCache::addBlankSpriteFrame(const std::string& name, const Size& size)
{
    // The texture is rounded up to whole pixels while the frame keeps the exact size: 10.2 x 5
    // makes an 11 x 5 texture with a 10.2 x 5 rect.
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    Texture* texture = TextureCache::getInstance()->addBlankTexture("frame:" + name, width, height);
    if (texture == nullptr) {
        return nullptr;
    }
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(Vec2::ZERO, size));
    if (frame != nullptr) {
        frame->setName(name);
        addSpriteFrame(frame, name);
    }
    return frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    const auto found = frames_.find(name);
    return found != frames_.end() ? found->second.get() : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames()
{
    frames_.clear();
    loadedSheets_.clear();
}

}  // namespace engine
