// A bitmap font as its text .fnt descriptor gives it: line metrics, the page images, characters and kerning.
#pragma once

#include "engine/text_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct BitmapFontData {
    std::string face;
    int size = 0;
    float lineHeight = 0.0f;
    float base = 0.0f;
    int scaleW = 0;
    int scaleH = 0;
    // Page image files by page id, as the descriptor names them (next to the .fnt).
    std::vector<std::string> pages;
    // Characters on page 0, the page a label draws from.
    std::unordered_map<char32_t, GlyphMetrics> glyphs;
    std::unordered_map<std::uint64_t, float> kernings;
    // One line for each record that was left out, with the reason.
    std::vector<std::string> problems;

    static std::uint64_t kerningKey(char32_t first, char32_t second)
    {
        return (static_cast<std::uint64_t>(first) << 32) | second;
    }
};

// Reads the text form: one record per line (info, common, page, chars, char, kernings, kerning), each a tag
// followed by key=value pairs, values optionally in double quotes. Refused, with the reason in error, without
// a common record of a positive line height or without a page 0.
std::optional<BitmapFontData> parseBitmapFont(std::string_view text, std::string& error);

}  // namespace engine
