/*
 * Parses a line-based list into typed entries: anything after # is dropped, the first word is the
 * kind, the second the name, and the rest are attributes. Frames belong to the sheet line above
 * them, so the parser carries the open sheet from line to line. A line without a name, with an
 * unusable picture size or of an unknown kind adds a text to errors and parsing goes on.
 * readCatalogue reports a file it cannot open through the same list, so callers have to look at
 * errors before trusting the entries.
 */
#include "resources/resource_catalogue.h"

#include <fstream>
#include <map>
#include <sstream>

namespace resource_check {
namespace {

// Splits at white space, so a value cannot contain blanks. "size=60x24" is stored as size and
// 60x24, a word without = gets an empty value, and a repeated key keeps its last value.
std::map<std::string, std::string> attributes(std::istringstream& words) {
    std::map<std::string, std::string> values;
    std::string word;
    while (words >> word) {
        const auto equals = word.find('=');
        if (equals != std::string::npos) {
            values[word.substr(0, equals)] = word.substr(equals + 1);
        } else {
            values[word] = "";
        }
    }
    return values;
}

// "60x24" gives 60 and 24. Zero and negative sizes are refused, as are numbers too large for an
// int, because stoi throws on those. On false the width may already have been changed.
bool readSize(const std::string& text, int& width, int& height) {
    const auto cross = text.find('x');
    if (cross == std::string::npos) {
        return false;
    }
    try {
        width = std::stoi(text.substr(0, cross));
        height = std::stoi(text.substr(cross + 1));
    } catch (const std::exception&) {
        return false;
    }
    return width > 0 && height > 0;
}

// Missing and unreadable numbers both become 0 with no entry in errors, so a 0 in a sheet's
// format, a font's size or a sound's length can mean either.
int readInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

ResourceCatalogue parseCatalogue(const std::string& text) {
    ResourceCatalogue catalogue;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    SheetEntry* sheet = nullptr;
    while (std::getline(lines, raw)) {
        ++number;
        // Without a # find returns npos, and substr then keeps the whole line.
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::string kind;
        std::string name;
        if (!(words >> kind)) {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!(words >> name)) {
            catalogue.errors.push_back(where + kind + " without a name");
            continue;
        }
        auto values = attributes(words);
        if (kind == "image" || kind == "frame") {
            PictureEntry picture{name, 0, 0};
            // Indexing the map creates an empty text for an absent attribute, so a missing size
            // fails in the same way as a malformed one.
            if (!readSize(values["size"], picture.width, picture.height)) {
                catalogue.errors.push_back(where + name + " has no size");
                continue;
            }
            if (kind == "image") {
                catalogue.images.push_back(picture);
                sheet = nullptr;
            } else if (sheet != nullptr) {
                sheet->frames.push_back(picture);
            } else {
                catalogue.errors.push_back(where + "frame " + name + " outside a sheet");
            }
            continue;
        }
        // A line of any other kind ends the open sheet, and so does an image above. Lines rejected
        // earlier, without a name or a size, leave it open.
        sheet = nullptr;
        if (kind == "sheet") {
            catalogue.sheets.push_back({name, values["texture"], readInt(values["format"]), {}});
            // Points into the vector, which may move its elements when it grows. That is harmless
            // because the pointer is cleared before each push to sheets and set again right after.
            sheet = &catalogue.sheets.back();
        } else if (kind == "font") {
            catalogue.fonts.push_back({name, readInt(values["size"])});
        } else if (kind == "particle") {
            catalogue.particles.push_back({name, values["texture"]});
        } else if (kind == "sound") {
            catalogue.sounds.push_back({name, readInt(values["length"])});
        } else {
            catalogue.errors.push_back(where + "unknown kind " + kind);
        }
    }
    return catalogue;
}

ResourceCatalogue readCatalogue(const std::string& path) {
    std::ifstream stream(path);
    if (!stream) {
        ResourceCatalogue missing;
        missing.errors.push_back("cannot open " + path);
        return missing;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return parseCatalogue(text.str());
}

std::string catalogueFile() { return GAME_RESOURCE_LIST; }

std::string resourceRoot() { return GAME_RESOURCE_ROOT; }

}  // namespace resource_check
