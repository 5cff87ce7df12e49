// The sprite-frame cache: frames by name, loaded from sheets or registered directly.
#pragma once

#include "engine/geometry.h"
#include "engine/sprite_frame.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads a sheet by name (through the search paths). Its texture is the file its metadata names, next to
    // the sheet, or else the sheet's own name with ".png" for its extension. Loading a sheet again is a no-op;
    // frames of a later sheet replace frames of the same name. A missing or broken sheet, or a missing
    // texture, is a logged error and false, and adds no frame.
    bool addSpriteFramesWithFile(const std::string& sheet);
    bool isSpriteFramesWithFileLoaded(const std::string& sheet);

    // Registers (or replaces) a frame under a name; the cache keeps a reference.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // A frame of the given size on a transparent texture of its own, without any file.
    SpriteFrame* addBlankSpriteFrame(const std::string& name, const Size& size);

    // Null when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Forgets every frame and every loaded sheet.
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, Retained<SpriteFrame>> frames_;
    // Full paths of the sheets loaded.
    std::unordered_set<std::string> loadedSheets_;
};

}  // namespace engine
