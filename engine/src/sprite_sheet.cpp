#include "engine/sprite_sheet.h"

#include "engine/plist_brace_forms.h"

namespace engine {

namespace {

// The keys of one frame in each format.
struct FrameKeys {
    const char* rect;
    const char* rotated;
    const char* offset;
    const char* originalSize;
    // Format 3 gives the picture's size apart from its rect.
    const char* size;
};

// The null size key tells readFrame that the rect already holds the picture's size.
constexpr FrameKeys kFormat2Keys{"frame", "rotated", "offset", "sourceSize", nullptr};
constexpr FrameKeys kFormat3Keys{"textureRect", "textureRotated", "spriteOffset", "spriteSourceSize", "spriteSize"};

// On false, problem says why and frame may be half filled, so the caller must drop it. The rect is
// the one key that must be present; the others have defaults but must be well formed if given.
bool readFrame(const std::string& name, const PlistValue& entry, const FrameKeys& keys, SheetFrame& frame,
               std::string& problem)
{
    if (!entry.isDict()) {
        problem = "frame " + name + ": not a dictionary";
        return false;
    }
    const PlistValue* rectValue = entry.find(keys.rect);
    const auto rect = rectValue != nullptr ? parsePlistRect(rectValue->asString()) : std::nullopt;
    if (!rect) {
        problem = "frame " + name + ": no valid " + keys.rect;
        return false;
    }
    frame.name = name;
    frame.rect = *rect;
    if (keys.size != nullptr) {
        if (const PlistValue* sizeValue = entry.find(keys.size)) {
            const auto size = parsePlistSize(sizeValue->asString());
            if (!size) {
                problem = "frame " + name + ": a malformed " + keys.size;
                return false;
            }
            // Only the size is replaced, the origin stays: a rect at (2, 4) of 30 x 50 with a
            // separate size of 50 x 30 becomes 50 x 30 at (2, 4). Without the key the rect's own
            // size stands.
            frame.rect.size = *size;
        }
    }
    frame.rotated = entry.find(keys.rotated) != nullptr && entry.find(keys.rotated)->asBool();
    frame.offset = Vec2::ZERO;
    if (const PlistValue* offsetValue = entry.find(keys.offset)) {
        const auto offset = parsePlistPoint(offsetValue->asString());
        if (!offset) {
            problem = "frame " + name + ": a malformed " + keys.offset;
            return false;
        }
        frame.offset = *offset;
    }
    // This default must follow the size step above, so that an untrimmed picture gets its final
    // size as the original one.
    frame.originalSize = frame.rect.size;
    if (const PlistValue* originalValue = entry.find(keys.originalSize)) {
        const auto original = parsePlistSize(originalValue->asString());
        if (!original) {
            problem = "frame " + name + ": a malformed " + keys.originalSize;
            return false;
        }
        frame.originalSize = *original;
    }
    // The offset is left out of this test, since a trimmed picture may well sit left of or below
    // the centre.
    if (frame.rect.origin.x < 0 || frame.rect.origin.y < 0 || frame.rect.size.width < 0 ||
        frame.rect.size.height < 0 || frame.originalSize.width < 0 || frame.originalSize.height < 0) {
        problem = "frame " + name + ": a negative position or size";
        return false;
    }
    if (const PlistValue* aliases = entry.find("aliases")) {
        for (const PlistValue& alias : aliases->elements()) {
            // Aliases that are empty or not strings are passed over without a problem entry, and
            // the frame is kept.
            if (alias.isString() && !alias.asString().empty()) {
                frame.aliases.push_back(alias.asString());
            }
        }
    }
    return true;
}

}  // namespace

std::optional<SpriteSheet> readSpriteSheet(const PlistValue& document, std::string& error)
{
    const PlistValue* frames = document.find("frames");
    if (frames == nullptr || !frames->isDict()) {
        error = "no frames dictionary";
        return std::nullopt;
    }
    SpriteSheet sheet;
    const PlistValue* metadata = document.find("metadata");
    if (metadata != nullptr) {
        // Without this key the format stays as SpriteSheet starts it, and is still checked below.
        if (const PlistValue* format = metadata->find("format")) {
            sheet.format = static_cast<int>(format->asInt(0));
        }
        if (const PlistValue* texture = metadata->find("textureFileName")) {
            sheet.textureFileName = texture->asString();
        }
    }
    if (sheet.format != 2 && sheet.format != 3) {
        error = "format " + std::to_string(sheet.format) + " is not supported (2 and 3 are)";
        return std::nullopt;
    }
    const FrameKeys& keys = sheet.format == 3 ? kFormat3Keys : kFormat2Keys;
    // The dictionary's keys and elements run in parallel, so index i gives a frame's name and its
    // entry.
    for (std::size_t i = 0; i < frames->keys().size(); ++i) {
        // Fresh for each entry, so that nothing from a rejected frame leaks into the next.
        SheetFrame frame;
        std::string problem;
        if (readFrame(frames->keys()[i], frames->elements()[i], keys, frame, problem)) {
            sheet.frames.push_back(std::move(frame));
        } else {
            sheet.problems.push_back(std::move(problem));
        }
    }
    return sheet;
}

}  // namespace engine
