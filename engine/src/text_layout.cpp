/*
 * Turns UTF-8 text into placed glyph rectangles. layoutText decodes the text, feeds the characters
 * the font knows to a LineBuilder, which breaks them into lines, and finishes the last line
 * itself. Only then is the widest line known, so alignment and final positions come in a second
 * pass, with y growing upwards and the first line on top. Lines hold pointers to the font's
 * metrics, which must stay valid until the layout is done.
 */
#include "engine/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct LineItem {
    char32_t code = 0;
    const GlyphMetrics* glyph = nullptr;
    // The pen where the glyph stands, kerning included.
    float x = 0.0f;
};

struct Line {
    std::vector<LineItem> items;
    float width = 0.0f;
};

// Places characters on lines, breaking at the last space when a line would grow past the maximum width.
class LineBuilder {
public:
    LineBuilder(const GlyphSource& font, float maxWidth) : font_(font), maxWidth_(maxWidth) {}

    // Example with advance 10, no kerning and width 50: in "ab cdef" the e would end at 60. The
    // line is cut at the space, "ab" is finished with width 20, c and d are placed again at 0 and
    // 10, and e follows at 20.
    void place(char32_t code, const GlyphMetrics& glyph)
    {
        const float x = pen_ + (current_.items.empty() ? 0.0f : font_.kerning(current_.items.back().code, code));
        const float end = x + glyph.xAdvance;
        // A maximum of zero or less turns breaking off. The first character of a line is placed
        // even if it is too wide, since a new line would not help it.
        if (maxWidth_ > 0.0f && end > maxWidth_ && !current_.items.empty()) {
            // A space that does not fit ends the line and is itself dropped, so it does not indent
            // the next one.
            if (code == U' ') {
                finishLine();
                return;
            }
            const auto lastSpace = std::find_if(current_.items.rbegin(), current_.items.rend(),
                                                [](const LineItem& item) { return item.code == U' '; });
            // A space that opens the line would leave an empty line behind: no break there.
            if (lastSpace != current_.items.rend() && lastSpace.base() - 1 != current_.items.begin()) {
                // base() of a reverse iterator points one past the element found, hence the step
                // back.
                const auto spaceAt = lastSpace.base() - 1;
                // Copied before the erase and before finishLine moves the line away. The copy
                // starts after the last space and so holds none, which means that placing it again
                // cannot cause another break.
                const std::vector<LineItem> carried(spaceAt + 1, current_.items.end());
                current_.items.erase(spaceAt, current_.items.end());
                finishLine();
                for (const LineItem& item : carried) {
                    place(item.code, *item.glyph);
                }
                place(code, glyph);
                return;
            }
        }
        // Also reached when the line has no space to break at: a long word is not split but runs
        // past the maximum.
        current_.items.push_back({code, &glyph, x});
        pen_ = end;
    }

    // Also called on an empty line, which is kept with width zero so that two newlines in a row
    // leave a gap.
    void finishLine()
    {
        if (!current_.items.empty()) {
            const LineItem& last = current_.items.back();
            current_.width = last.x + last.glyph->xAdvance;
        }
        lines_.push_back(std::move(current_));
        current_ = Line{};
        pen_ = 0.0f;
    }

    std::vector<Line>& lines() { return lines_; }

private:
    const GlyphSource& font_;
    float maxWidth_;
    std::vector<Line> lines_;
    Line current_;
    float pen_ = 0.0f;
};

}  // namespace

// A byte that starts no valid sequence gives one replacement character and decoding resumes at the
// next byte: 0x41 0xFF 0x42 gives A, U+FFFD, B.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string codes;
    codes.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            codes.push_back(lead);
            ++i;
            continue;
        }
        // Lead bytes 0xC0 and 0xC1 could only encode values below 0x80, so they keep length 0 and
        // are rejected. A valid pair such as 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        }
        // The length is checked against the text first, so a sequence cut off at the end is not
        // read past it.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Rejects values written with more bytes than they need: 0xE0 0x80 0xAF decodes to 0x2F,
        // below 0x800. Surrogates and values past 0x10FFFF fail below as well.
        const char32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        valid = valid && code >= smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            codes.push_back(kReplacement);
            ++i;
            continue;
        }
        codes.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return codes;
}

// Empty text has no lines at all, while "a\n" has two, the second one empty.
TextLayout layoutText(std::string_view text, const GlyphSource& font, float maxLineWidth,
                      TextHAlignment alignment)
{
    TextLayout layout;
    if (text.empty()) {
        return layout;
    }
    LineBuilder builder(font, maxLineWidth);
    for (const char32_t code : decodeUtf8(text)) {
        if (code == U'\n') {
            builder.finishLine();
            continue;
        }
        const GlyphMetrics* glyph = font.findGlyph(code);
        if (glyph == nullptr) {
            // An unknown character takes no width; the flag is its only trace.
            layout.skippedUnknown = true;
            continue;
        }
        builder.place(code, *glyph);
    }
    builder.finishLine();

    const std::vector<Line>& lines = builder.lines();
    const float lineHeight = font.lineHeight();
    float width = 0.0f;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    layout.lineCount = static_cast<int>(lines.size());
    layout.size = Size(width, lineHeight * static_cast<float>(lines.size()));
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        const float top = layout.size.height - lineHeight * static_cast<float>(index);
        // With a widest line of 100, a line of 60 moves by 20 when centred and by 40 when set
        // right.
        const float shift = alignment == TextHAlignment::CENTER  ? (width - line.width) / 2.0f
                            : alignment == TextHAlignment::RIGHT ? width - line.width
                                                                 : 0.0f;
        for (const LineItem& item : line.items) {
            const Rect& source = item.glyph->source;
            // Glyphs without an area, such as a blank, have already moved the pen and need no
            // quad.
            if (source.size.width <= 0.0f || source.size.height <= 0.0f) {
                continue;
            }
            // yOffset is measured down from the line's top and the quad's origin is its lower
            // edge: top 60, offset 4 and height 12 give y = 44.
            const Rect quad(item.x + item.glyph->xOffset + shift, top - item.glyph->yOffset - source.size.height,
                            source.size.width, source.size.height);
            layout.glyphs.push_back({item.code, quad, source});
        }
    }
    return layout;
}

}  // namespace engine
