// The frames of a sprite sheet as its property list describes them (formats 2 and 3), before any texture.
#pragma once

#include "engine/geometry.h"
#include "engine/plist_value.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SheetFrame {
    std::string name;
    // In the texture, in pixels from its top left, with the picture's upright size.
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    // Further names of the same frame (format 3).
    std::vector<std::string> aliases;
};

struct SpriteSheet {
    int format = 0;
    // The texture named in the metadata; empty when the sheet names none.
    std::string textureFileName;
    std::vector<SheetFrame> frames;
    // One line for each frame that was left out, with the reason.
    std::vector<std::string> problems;
};

// Reads a sheet's document. A document that is not a dictionary with a "frames" dictionary, or whose
// metadata gives a format other than 2 or 3, is refused with the reason in error.
std::optional<SpriteSheet> readSpriteSheet(const PlistValue& document, std::string& error);

}  // namespace engine
