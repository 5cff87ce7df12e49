// The built-in face of system-font labels: every character, with plain metrics that scale with the size.
#pragma once

#include "engine/text_layout.h"

namespace engine {

class SystemFontFace final : public GlyphSource {
public:
    // Per point of font size: the advance of every character and the line height.
    static constexpr float ADVANCE_PER_POINT = 0.6f;
    static constexpr float LINE_HEIGHT_PER_POINT = 1.2f;

    explicit SystemFontFace(float fontSize);

    // Each character fills a cell of its advance by the line height; blanks and control characters fill none.
    const GlyphMetrics* findGlyph(char32_t code) const override;
    float kerning(char32_t, char32_t) const override { return 0.0f; }
    float lineHeight() const override { return lineHeight_; }

private:
    float lineHeight_;
    GlyphMetrics cell_;
    GlyphMetrics blank_;
};

}  // namespace engine
