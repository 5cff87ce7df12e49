// Text layout for labels: places the glyphs of a text line by line, with kerning, line breaks at a maximum
// width and horizontal alignment, in the label's own space (origin at the bottom left, y up).
#pragma once

#include "engine/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// One character of a font: where its picture lies in the font's texture (pixels from the top left), and how
// it sits on the pen.
struct GlyphMetrics {
    Rect source;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    float xAdvance = 0.0f;
};

// What the layout asks of a font.
class GlyphSource {
public:
    // Null for a character the font does not have.
    virtual const GlyphMetrics* findGlyph(char32_t code) const = 0;
    virtual float kerning(char32_t first, char32_t second) const = 0;
    virtual float lineHeight() const = 0;

protected:
    ~GlyphSource() = default;
};

struct PlacedGlyph {
    char32_t code = 0;
    // The glyph's quad in the label's space.
    Rect quad;
    // Its picture in the font's texture.
    Rect source;
};

struct TextLayout {
    // Glyphs with a picture (not blanks), in text order.
    std::vector<PlacedGlyph> glyphs;
    // The widest line by advances, by lines x line height; 0 x 0 for an empty text.
    Size size;
    int lineCount = 0;
    // Characters the font does not have were left out.
    bool skippedUnknown = false;
};

// The pen starts at x 0 on each line; a glyph's top left is at (pen + xOffset, line top - yOffset); the pen
// moves by the advance plus the pair's kerning; "\n" starts a line one line height lower. With a maximum
// width above 0, a line that would grow past it breaks at its last space, which is dropped (a line without
// a space after its first character runs on). Alignment shifts each line within the widest line's width. Text is UTF-8; a malformed
// byte counts as a character the font lacks.
TextLayout layoutText(std::string_view text, const GlyphSource& font, float maxLineWidth,
                      TextHAlignment alignment);

// The code points of a UTF-8 text; each malformed byte gives U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
