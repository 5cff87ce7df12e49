/*
 * Turns the brace notation of property lists into geometry: "{x, y}" for a point or a size, "{{x,
 * y}, {w, h}}" for a rect. Each parser runs one scanner forward over the text through chained
 * checks that stop at the first mismatch, then demands that nothing but blanks is left.
 */
#include "engine/plist_brace_forms.h"

#include "plist_text.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

using detail::isBlank;

// A small scanner for the brace forms.
class BraceScanner {
public:
    explicit BraceScanner(std::string_view text) : text_(text) {}

    // On a mismatch only the blanks are consumed; the position stays on the unexpected character.
    bool expect(char c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool number(float& value)
    {
        skipBlanks();
        // std::from_chars does not take a leading plus, so it is stepped over here: "+1.5" reads
        // as 1.5.
        if (pos_ < text_.size() && text_[pos_] == '+') {
            ++pos_;
        }
        const char* begin = text_.data() + pos_;
        const auto [end, status] = std::from_chars(begin, text_.data() + text_.size(), value);
        // from_chars also accepts "inf" and "nan", which must not get into geometry.
        if (status != std::errc() || !std::isfinite(value)) {
            return false;
        }
        pos_ += static_cast<std::size_t>(end - begin);
        return true;
    }

    bool pair(float& first, float& second)
    {
        return expect('{') && number(first) && expect(',') && number(second) && expect('}');
    }

    bool atEnd()
    {
        skipBlanks();
        return pos_ == text_.size();
    }

private:
    void skipBlanks()
    {
        while (pos_ < text_.size() && isBlank(text_[pos_])) {
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<Vec2> parsePlistPoint(std::string_view text)
{
    BraceScanner scanner(text);
    Vec2 point;
    // Without the atEnd test, "{1,2}x" would pass as the point (1, 2).
    if (!scanner.pair(point.x, point.y) || !scanner.atEnd()) {
        return std::nullopt;
    }
    return point;
}

std::optional<Size> parsePlistSize(std::string_view text)
{
    BraceScanner scanner(text);
    Size size;
    if (!scanner.pair(size.width, size.height) || !scanner.atEnd()) {
        return std::nullopt;
    }
    return size;
}

std::optional<Rect> parsePlistRect(std::string_view text)
{
    BraceScanner scanner(text);
    Rect rect;
    if (!scanner.expect('{') || !scanner.pair(rect.origin.x, rect.origin.y) || !scanner.expect(',') ||
        !scanner.pair(rect.size.width, rect.size.height) || !scanner.expect('}') || !scanner.atEnd()) {
        return std::nullopt;
    }
    return rect;
}

}  // namespace engine
