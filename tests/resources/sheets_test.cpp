// Every sprite sheet holds exactly its listed frames, at their sizes, inside the texture it names.
#include <gtest/gtest.h>

#include <set>

#include "resources/generated_set.h"
#include "resources/image_file.h"
#include "resources/plist_document.h"

namespace resource_check {
namespace {

struct FrameGeometry {
    PlistRect rect;
    bool rotated = true;
    std::pair<double, double> sourceSize;
};

// The frame's place in the texture, read with the keys of the sheet's format.
std::optional<FrameGeometry> geometryOf(const PlistValue& frame, int format, std::string& error) {
    // Format 3 uses its own key names, and any other number is read with the second set. The
    // format comes from the caller, not from the plist.
    const char* rectKey = format == 3 ? "textureRect" : "frame";
    const char* rotatedKey = format == 3 ? "textureRotated" : "rotated";
    const char* sourceKey = format == 3 ? "spriteSourceSize" : "sourceSize";
    const std::vector<std::string> required = format == 3
        ? std::vector<std::string>{"textureRect", "textureRotated", "spriteOffset", "spriteSize", "spriteSourceSize", "aliases"}
        : std::vector<std::string>{"frame", "offset", "rotated", "sourceColorRect", "sourceSize"};
    // Keys whose values are never read, such as aliases or offset, must be present too. Passing
    // this loop is also what makes the unchecked dereferences below valid.
    for (const auto& key : required) {
        if (frame.member(key) == nullptr) {
            error = "no " + key;
            return std::nullopt;
        }
    }
    // A value of the wrong kind, such as a dict, has empty text. That yields no numbers, so it is
    // refused as unreadable.
    const auto rect = parseRect(frame.member(rectKey)->text);
    const auto source = parsePair(frame.member(sourceKey)->text);
    const PlistValue* rotated = frame.member(rotatedKey);
    if (!rect || !source || rotated->kind != PlistValue::Kind::Boolean) {
        error = "unreadable rect, source size or rotated flag";
        return std::nullopt;
    }
    return FrameGeometry{*rect, rotated->boolean, *source};
}

// The comparisons are strict, so frames that only touch do not overlap: one spanning x 0 to 10 and
// another starting at 10 may sit side by side.
bool overlaps(const PlistRect& a, const PlistRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The far edges are exclusive: x 2 with width 60 looks at columns 2 to 61. The rect must lie
// inside the image, which the caller checks beforehand, and an empty rect counts as not visible.
bool anyVisibleIn(const DecodedImage& image, const PlistRect& rect) {
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            if (image.alphaAt(x, y) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Goes from the outside in: the plist, its metadata, the texture, the set of frame names, then
// each frame. The ASSERT lines guard what later steps dereference and leave only this function, so
// other sheets are still checked. EXPECT lines let one run collect several faults of a sheet.
void checkSheet(const SheetEntry& entry) {
    SCOPED_TRACE(entry.path);
    std::string error;
    const auto sheet = readPlist(generatedPath(entry.path), error);
    ASSERT_TRUE(sheet) << error;
    const PlistValue* metadata = sheet->member("metadata");
    const PlistValue* frames = sheet->member("frames");
    ASSERT_TRUE(metadata && frames && frames->kind == PlistValue::Kind::Dict);
    ASSERT_TRUE(metadata->member("format") && metadata->member("textureFileName") && metadata->member("size"));
    EXPECT_EQ(metadata->member("format")->number(), entry.format);

    // The texture is resolved next to the sheet, as the frame cache resolves it.
    const std::string textureName = metadata->member("textureFileName")->text;
    // The listed texture is compared with the name in the plist, but the picture opened next is
    // the one the plist names.
    EXPECT_EQ(directoryOf(entry.path) + "/" + textureName, entry.texture);
    const auto texture = readPicture(generatedPath(directoryOf(entry.path) + "/" + textureName), error);
    ASSERT_TRUE(texture) << error;
    const auto declaredSize = parsePair(metadata->member("size")->text);
    ASSERT_TRUE(declaredSize);
    EXPECT_EQ(declaredSize->first, texture->width);
    EXPECT_EQ(declaredSize->second, texture->height);

    std::set<std::string> listed;
    for (const auto& frame : entry.frames) {
        listed.insert(frame.name);
    }
    std::set<std::string> written;
    for (const auto& [name, value] : frames->members) {
        written.insert(name);
    }
    // Comparing sets in both directions catches frames that are listed but not written as well as
    // written but not listed. Order plays no part, since both sets are sorted.
    EXPECT_EQ(written, listed);

    std::vector<std::pair<std::string, PlistRect>> placed;
    for (const auto& frame : entry.frames) {
        const PlistValue* value = frames->member(frame.name);
        // Already reported by the set comparison above, so it is skipped without a second failure.
        if (value == nullptr) {
            continue;
        }
        const auto geometry = geometryOf(*value, entry.format, error);
        if (!geometry) {
            ADD_FAILURE() << frame.name << ": " << error;
            continue;
        }
        const PlistRect& rect = geometry->rect;
        // Rotated frames are not accepted, which is why width and height can be compared directly
        // below without swapping them.
        EXPECT_FALSE(geometry->rotated) << frame.name;
        EXPECT_EQ(rect.width, frame.width) << frame.name;
        EXPECT_EQ(rect.height, frame.height) << frame.name;
        // The source size must equal the listed size too, so a frame trimmed of its transparent
        // border fails.
        EXPECT_EQ(geometry->sourceSize, std::make_pair(double(frame.width), double(frame.height))) << frame.name;
        const bool inside = rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= texture->width &&
                            rect.y + rect.height <= texture->height;
        EXPECT_TRUE(inside) << frame.name << " lies outside the texture";
        // The pixel scan has no bounds check of its own, so it runs only for a rect that lies
        // within the texture.
        if (inside) {
            EXPECT_TRUE(anyVisibleIn(*texture, rect)) << frame.name << " is blank in the texture";
        }
        // Compares with the frames placed before this one, so each pair is tested once: four
        // frames need 0 + 1 + 2 + 3 = 6 tests. Adding the frame to placed only afterwards keeps it
        // from being compared with itself.
        for (const auto& [other, otherRect] : placed) {
            EXPECT_FALSE(overlaps(rect, otherRect)) << frame.name << " overlaps " << other;
        }
        placed.emplace_back(frame.name, rect);
    }
}

TEST(GeneratedSheets, EverySheetHoldsExactlyItsListedFramesInsideItsTexture) {
    const auto& list = listedResources();
    // An empty list would otherwise pass without a single sheet being opened.
    ASSERT_FALSE(list.sheets.empty());
    for (const auto& sheet : list.sheets) {
        checkSheet(sheet);
    }
}

}  // namespace
}  // namespace resource_check
