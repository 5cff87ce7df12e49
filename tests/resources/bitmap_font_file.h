// Reads the text form of a bitmap-font descriptor (.fnt): info, common, page, chars, char, kerning.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace resource_check {

struct FontGlyph {
    int id = 0, x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};

struct FontKerning {
    int first = 0, second = 0, amount = 0;
};

struct BitmapFontFile {
    std::string face;
    int size = 0;
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
    std::map<int, std::string> pageFiles;
    int declaredChars = -1;
    std::map<int, FontGlyph> glyphs;
    std::vector<FontKerning> kernings;
};

// Nothing, with a reason in error, when a record is malformed or a required record is missing.
std::optional<BitmapFontFile> parseBitmapFont(const std::string& text, std::string& error);
std::optional<BitmapFontFile> readBitmapFont(const std::string& path, std::string& error);

}  // namespace resource_check
