/*
 * Parses the text form of a bitmap font description, one record per line, into glyphs, kernings
 * and page names. splitRecord breaks a line into a tag and string values, number converts those on
 * demand, and parseBitmapFont picks the action by tag. Errors come in two grades: a bad common
 * record or a missing page 0 rejects the font, while a bad page, char or kerning line is noted in
 * problems and skipped. Lines with other tags are ignored.
 */
#include "engine/bitmap_font.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace engine {

namespace {

// Pages beyond this are refused rather than allocated.
constexpr int kMaxPages = 64;

using Record = std::map<std::string, std::string, std::less<>>;

bool isBlank(char c)
{
    // Counting the carriage return as blank makes files with CRLF line ends parse like those with
    // LF.
    return c == ' ' || c == '\t' || c == '\r';
}

// A line's tag and its key=value pairs.
std::string splitRecord(std::string_view line, Record& values)
{
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
    };
    skipBlanks();
    const std::size_t tagStart = i;
    while (i < line.size() && !isBlank(line[i])) {
        ++i;
    }
    const std::string tag(line.substr(tagStart, i - tagStart));
    for (;;) {
        skipBlanks();
        if (i >= line.size()) {
            return tag;
        }
        const std::size_t keyStart = i;
        // A word with no equals sign becomes a key with an empty value, which number later
        // rejects.
        while (i < line.size() && !isBlank(line[i]) && line[i] != '=') {
            ++i;
        }
        std::string key(line.substr(keyStart, i - keyStart));
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // Quotes let a value contain blanks and equals signs, as in face="My Font". There
                // are no escapes, and an unclosed quote takes the rest of the line.
                const std::size_t close = line.find('"', i + 1);
                const std::size_t end = close == std::string_view::npos ? line.size() : close;
                value = std::string(line.substr(i + 1, end - i - 1));
                i = close == std::string_view::npos ? line.size() : close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < line.size() && !isBlank(line[i])) {
                    ++i;
                }
                value = std::string(line.substr(valueStart, i - valueStart));
            }
        }
        // When a key is repeated on a line, the last value wins.
        values[std::move(key)] = std::move(value);
    }
}

std::optional<long> number(const Record& values, std::string_view key)
{
    const auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    long value = 0;
    const std::string& text = found->second;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: 12 is accepted, while 12px, an empty value and a value too
    // large for long give nullopt, just like an absent key. Callers that use value_or(0) therefore
    // treat malformed and absent fields alike.
    if (status != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Reads all eight required fields and checks them before touching the font, so a rejected line
// leaves no partial glyph. On failure, problem names the cause and the caller adds the line
// number.
bool readCharacter(const Record& values, BitmapFontData& font, std::string& problem)
{
    static constexpr const char* kKeys[] = {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance"};
    long field[8] = {};
    for (int k = 0; k < 8; ++k) {
        const auto value = number(values, kKeys[k]);
        if (!value) {
            problem = std::string("char without a valid ") + kKeys[k];
            return false;
        }
        field[k] = *value;
    }
    const long id = field[0];
    // The id must lie in the Unicode range, and the source rectangle can't have negative parts.
    // The offsets and the advance are left unchecked, as negative values are legitimate there.
    if (id < 0 || id > 0x10FFFF || field[1] < 0 || field[2] < 0 || field[3] < 0 || field[4] < 0) {
        problem = "char " + std::to_string(id) + ": a negative or out-of-range field";
        return false;
    }
    // Only page 0 is accepted for glyphs; a char line without a page field counts as being on it.
    if (number(values, "page").value_or(0) != 0) {
        problem = "char " + std::to_string(id) + ": on a page other than 0";
        return false;
    }
    GlyphMetrics glyph;
    glyph.source = Rect(static_cast<float>(field[1]), static_cast<float>(field[2]), static_cast<float>(field[3]),
                        static_cast<float>(field[4]));
    glyph.xOffset = static_cast<float>(field[5]);
    glyph.yOffset = static_cast<float>(field[6]);
    glyph.xAdvance = static_cast<float>(field[7]);
    // A later line with the same id replaces the earlier glyph.
    font.glyphs[static_cast<char32_t>(id)] = glyph;
    return true;
}

}  // namespace

std::optional<BitmapFontData> parseBitmapFont(std::string_view text, std::string& error)
{
    BitmapFontData font;
    bool hasCommon = false;
    int lineNumber = 0;
    std::size_t start = 0;
    // The bound includes text.size(), so text after the last newline is still read. For "a\nb" the
    // starts are 0, 2 and then 4, which ends the loop. Text ending in a newline yields one more
    // empty line, whose empty tag matches nothing.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        Record values;
        const std::string tag = splitRecord(line, values);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (tag == "info") {
            if (const auto found = values.find("face"); found != values.end()) {
                font.face = found->second;
            }
            font.size = static_cast<int>(number(values, "size").value_or(0));
        } else if (tag == "common") {
            const auto lineHeight = number(values, "lineHeight");
            if (!lineHeight || *lineHeight <= 0) {
                error = where + "common without a positive lineHeight";
                return std::nullopt;
            }
            font.lineHeight = static_cast<float>(*lineHeight);
            font.base = static_cast<float>(number(values, "base").value_or(0));
            font.scaleW = static_cast<int>(number(values, "scaleW").value_or(0));
            font.scaleH = static_cast<int>(number(values, "scaleH").value_or(0));
            hasCommon = true;
        } else if (tag == "page") {
            const auto id = number(values, "id");
            const auto file = values.find("file");
            if (!id || *id < 0 || *id >= kMaxPages || file == values.end() || file->second.empty()) {
                font.problems.push_back(where + "a page without a valid id and file");
                continue;
            }
            // Pages may arrive in any order: id 2 first grows the list to three, with entries 0
            // and 1 empty until their own lines fill them. The limit on ids keeps this resize
            // small.
            if (font.pages.size() <= static_cast<std::size_t>(*id)) {
                font.pages.resize(static_cast<std::size_t>(*id) + 1);
            }
            font.pages[static_cast<std::size_t>(*id)] = file->second;
        } else if (tag == "char") {
            std::string problem;
            if (!readCharacter(values, font, problem)) {
                font.problems.push_back(where + problem);
            }
        } else if (tag == "kerning") {
            const auto first = number(values, "first");
            const auto second = number(values, "second");
            const auto amount = number(values, "amount");
            if (!first || !second || !amount || *first < 0 || *second < 0 || *first > 0x10FFFF ||
                *second > 0x10FFFF) {
                font.problems.push_back(where + "a kerning without valid first, second and amount");
                continue;
            }
            font.kernings[BitmapFontData::kerningKey(static_cast<char32_t>(*first), static_cast<char32_t>(*second))] =
                static_cast<float>(*amount);
        }
    }
    if (!hasCommon) {
        error = "no common record";
        return std::nullopt;
    }
    // Page 0 can exist as an empty gap when only higher ids were given, so its name is checked as
    // well as the list.
    if (font.pages.empty() || font.pages[0].empty()) {
        error = "no page 0";
        return std::nullopt;
    }
    return font;
}

}  // namespace engine
