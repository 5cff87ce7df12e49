/*
 * Turns the text of a font descriptor into a BitmapFontFile, one line at a time. The first word of
 * a line picks the kind of record, fieldsOf splits the rest into strings, and intField converts
 * the numbers that record needs. The first bad record ends the parse with its line number in
 * error. Required records are looked for only after the last line, so they may come in any order.
 * error is written only on failure.
 */
#include "resources/bitmap_font_file.h"

#include <fstream>
#include <sstream>

namespace resource_check {
namespace {

// The key=value pairs of one record; quoted values keep their spaces.
std::map<std::string, std::string> fieldsOf(const std::string& rest) {
    // For example, face="Two Words" size=12 gives face as Two Words and size as 12. A key given
    // twice keeps its last value.
    std::map<std::string, std::string> fields;
    std::size_t pos = 0;
    while (pos < rest.size()) {
        while (pos < rest.size() && rest[pos] == ' ') {
            ++pos;
        }
        // The key runs up to the next equals sign, so trailing text without one ends the scan and
        // is dropped.
        const auto equals = rest.find('=', pos);
        if (equals == std::string::npos) {
            break;
        }
        const std::string key = rest.substr(pos, equals - pos);
        std::string value;
        pos = equals + 1;
        if (pos < rest.size() && rest[pos] == '"') {
            const auto close = rest.find('"', pos + 1);
            // With no closing quote, close is npos and the count becomes huge; substr then stops
            // at the end of the text, and pos moves there to end the loop.
            value = rest.substr(pos + 1, close - pos - 1);
            pos = close == std::string::npos ? rest.size() : close + 1;
        } else {
            const auto space = rest.find(' ', pos);
            value = rest.substr(pos, space - pos);
            pos = space == std::string::npos ? rest.size() : space;
        }
        fields[key] = value;
    }
    return fields;
}

// False when the key is absent or its value is not wholly an int. out may already be changed by
// then: "12px" stores 12 but returns false, because stoi used 2 of 4 characters.
bool intField(const std::map<std::string, std::string>& fields, const std::string& key, int& out) {
    const auto found = fields.find(key);
    if (found == fields.end()) {
        return false;
    }
    try {
        std::size_t used = 0;
        // stoi throws on text without a number, including an empty value, and on numbers outside
        // int; both end as false below.
        out = std::stoi(found->second, &used);
        return used == found->second.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::optional<BitmapFontFile> parseBitmapFont(const std::string& text, std::string& error) {
    BitmapFontFile font;
    bool sawInfo = false;
    bool sawCommon = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline removes only the newline, so files with CRLF line ends would otherwise carry the
        // carriage return into the last value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const auto space = line.find(' ');
        // A line without a space is all tag: space is npos, substr keeps the whole line, and the
        // field map is empty.
        const std::string tag = line.substr(0, space);
        const auto fields = fieldsOf(space == std::string::npos ? "" : line.substr(space + 1));
        const auto bad = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        if (tag == "info") {
            sawInfo = intField(fields, "size", font.size);
            // face is optional and becomes empty when absent; only size is required.
            font.face = fields.count("face") ? fields.at("face") : "";
            if (!sawInfo) {
                return bad("info without size");
            }
        } else if (tag == "common") {
            sawCommon = intField(fields, "lineHeight", font.lineHeight) && intField(fields, "base", font.base) &&
                        intField(fields, "scaleW", font.scaleW) && intField(fields, "scaleH", font.scaleH) &&
                        intField(fields, "pages", font.pages);
            if (!sawCommon) {
                return bad("common needs lineHeight, base, scaleW, scaleH and pages");
            }
        } else if (tag == "page") {
            int id = 0;
            if (!intField(fields, "id", id) || !fields.count("file")) {
                return bad("page needs id and file");
            }
            // A second page record with the same id replaces the first, unlike a repeated char,
            // which is an error.
            font.pageFiles[id] = fields.at("file");
        } else if (tag == "chars") {
            // The count is only stored here; checkFont compares it with the number of glyphs read.
            if (!intField(fields, "count", font.declaredChars)) {
                return bad("chars needs count");
            }
        } else if (tag == "char") {
            FontGlyph glyph;
            if (!(intField(fields, "id", glyph.id) && intField(fields, "x", glyph.x) && intField(fields, "y", glyph.y) &&
                  intField(fields, "width", glyph.width) && intField(fields, "height", glyph.height) &&
                  intField(fields, "xoffset", glyph.xoffset) && intField(fields, "yoffset", glyph.yoffset) &&
                  intField(fields, "xadvance", glyph.xadvance) && intField(fields, "page", glyph.page))) {
                return bad("char needs id x y width height xoffset yoffset xadvance page");
            }
            // emplace leaves an existing entry alone and returns false in second, which is how a
            // repeated id is noticed.
            if (!font.glyphs.emplace(glyph.id, glyph).second) {
                return bad("char " + std::to_string(glyph.id) + " twice");
            }
        } else if (tag == "kerning") {
            FontKerning kerning;
            if (!(intField(fields, "first", kerning.first) && intField(fields, "second", kerning.second) &&
                  intField(fields, "amount", kerning.amount))) {
                return bad("kerning needs first second amount");
            }
            // Pairs are kept in file order, and neither repeats nor ids without a glyph are
            // refused here.
            font.kernings.push_back(kerning);
        } else if (tag != "kernings") {
            return bad("unknown record " + tag);
        }
    }
    // declaredChars starts at -1, so a negative value here means no chars record was read, or one
    // with a negative count. A count of 0 passes.
    if (!sawInfo || !sawCommon || font.pageFiles.empty() || font.declaredChars < 0) {
        error = "missing info, common, page or chars";
        return std::nullopt;
    }
    return font;
}

std::optional<BitmapFontFile> readBitmapFont(const std::string& path, std::string& error) {
    std::ifstream stream(path);
    if (!stream) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves text empty, so the parser reports it as missing its records.
    text << stream.rdbuf();
    return parseBitmapFont(text.str(), error);
}

}  // namespace resource_check
