/*
 * Gives each character the same advance, scaled from the font size with negative sizes counting as
 * zero; findGlyph answers with one of two shared metrics and never null.
 */
#include "engine/system_font_face.h"

#include <algorithm>

namespace engine {

SystemFontFace::SystemFontFace(float fontSize) : lineHeight_(std::max(0.0f, fontSize) * LINE_HEIGHT_PER_POINT)
{
    const float advance = std::max(0.0f, fontSize) * ADVANCE_PER_POINT;
    cell_.source = Rect(0.0f, 0.0f, advance, lineHeight_);
    cell_.xAdvance = advance;
    blank_.xAdvance = advance;
}

const GlyphMetrics* SystemFontFace::findGlyph(char32_t code) const
{
    return code <= U' ' || code == 0x7F ? &blank_ : &cell_;
}

}  // namespace engine
