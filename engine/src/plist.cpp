/*
 * Parses XML property lists into PlistValue trees and reads the brace notation for points, sizes
 * and rectangles. PlistReader is a recursive descent parser whose methods share the cursor pos_:
 * skipMisc() passes over what carries no value, readTag() takes one tag, and readValue() picks the
 * dictionary, array or scalar path by its name. A failure returns false up the whole chain, and
 * the first message is kept and reported with its line. The numeric and boolean accessors of
 * PlistValue convert between scalar types and return the caller's fallback where that is
 * impossible.
 */
#include "engine/plist.h"

#include "engine/file_utils.h"
#include "engine/log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Deeper nesting than any sheet or particle file has; bounds the reader's recursion on hostile input.
constexpr int kMaxDepth = 64;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars accepts neither leading blanks nor a plus sign, so both are removed first. The whole
// text has to be used up: " +12 " gives 12, while "12a", an empty text and a number too large for
// 64 bits give nothing.
std::optional<std::int64_t> parseInteger(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Works like parseInteger() and does not depend on the locale. from_chars also accepts "inf" and
// "nan", so callers have to expect a result that is not finite.
std::optional<double> parseReal(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

bool equalsIgnoringCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               // The casts matter because tolower is undefined for negative values, which a plain
               // char can hold.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Splits a code point into groups of six bits behind a lead byte that tells the length: 0xE9
// becomes C3 A9 and 0x20AC becomes E2 82 AC. It does not check its input; readEntity() refuses
// surrogates and values above 0x10FFFF beforehand.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A reader for the XML subset that property lists use: a prolog, comments, elements with attributes that
// are ignored, character data with the predefined and numeric entities, and CDATA sections.
class PlistReader {
public:
    // Only a view is stored, so the text has to outlive the reader.
    explicit PlistReader(std::string_view text) : text_(text) {}

    // Writes to error only on failure and discards a partly built tree.
    std::optional<PlistValue> read(std::string& error)
    {
        PlistValue root;
        if (!readDocument(root)) {
            error = "line " + std::to_string(lineAt(errorPosition_)) + ": " + error_;
            return std::nullopt;
        }
        return root;
    }

private:
    // After a successful readTag(), closing and selfClosing are never both set.
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    // Returns false in all cases, so callers can report and leave in one statement. Only the first
    // message and its position are kept, since that is the one closest to the cause.
    bool fail(std::string message)
    {
        if (error_.empty()) {
            error_ = std::move(message);
            errorPosition_ = pos_;
        }
        return false;
    }

    int lineAt(std::size_t position) const
    {
        position = std::min(position, text_.size());
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<long>(position), '\n'));
    }

    // The cursor may equal the text's size but must not pass it, because substr would then throw.
    bool startsWith(std::string_view prefix) const { return text_.substr(pos_).starts_with(prefix); }

    bool skipPast(std::string_view terminator)
    {
        const std::size_t found = text_.find(terminator, pos_);
        if (found == std::string_view::npos) {
            // Moves to the end before failing, so the reported line is the last one of the text.
            pos_ = text_.size();
            return fail("unterminated markup, expected \"" + std::string(terminator) + "\"");
        }
        pos_ = found + terminator.size();
        return true;
    }

    // Blanks, comments, processing instructions and the document type, which carry no value.
    bool skipMisc()
    {
        // Loops because these parts can follow each other in any order and number. Success leaves
        // the cursor on the first other character or at the end of the text.
        for (;;) {
            while (pos_ < text_.size() && isBlank(text_[pos_])) {
                ++pos_;
            }
            if (startsWith("<?")) {
                if (!skipPast("?>")) {
                    return false;
                }
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) {
                    return false;
                }
            } else if (startsWith("<!")) {
                if (!skipDeclaration()) {
                    return false;
                }
            } else {
                return true;
            }
        }
    }

    // A document type can hold further declarations in square brackets, each with its own closing
    // angle bracket, so only one found outside the brackets ends it.
    bool skipDeclaration()
    {
        int brackets = 0;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++pos_;
                return true;
            }
        }
        return fail("unterminated declaration");
    }

    // Takes one whole tag, with the cursor on its opening bracket before and just behind its
    // closing bracket after. The content of the element is left to the caller.
    bool readTag(Tag& tag)
    {
        if (pos_ >= text_.size()) {
            return fail("unexpected end of the text");
        }
        if (text_[pos_] != '<') {
            return fail("expected an element");
        }
        ++pos_;
        tag = Tag{};
        if (pos_ < text_.size() && text_[pos_] == '/') {
            tag.closing = true;
            ++pos_;
        }
        const std::size_t nameStart = pos_;
        while (pos_ < text_.size() && !isBlank(text_[pos_]) && text_[pos_] != '>' && text_[pos_] != '/') {
            ++pos_;
        }
        tag.name = std::string(text_.substr(nameStart, pos_ - nameStart));
        if (tag.name.empty()) {
            return fail("an element without a name");
        }
        // Attributes are skipped, but their quotes are tracked so that an angle bracket inside a
        // quoted value does not end the tag.
        char quote = 0;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // A slash right before the closing bracket marks an element without content, for
                // which no closing tag follows.
                tag.selfClosing = pos_ > nameStart && text_[pos_ - 1] == '/';
                ++pos_;
                if (tag.closing && tag.selfClosing) {
                    return fail("a malformed closing tag </" + tag.name + ">");
                }
                return true;
            }
        }
        return fail("unterminated tag <" + tag.name + ">");
    }

    // Starts on the ampersand and ends behind the semicolon.
    bool readEntity(std::string& out)
    {
        const std::size_t end = text_.find(';', pos_);
        // The limit keeps a stray ampersand from being paired with a semicolon much further on.
        // The longest regular reference, such as &#x10FFFF;, has 10 characters and still fits.
        if (end == std::string_view::npos || end - pos_ > 12) {
            return fail("a malformed entity");
        }
        const std::string_view name = text_.substr(pos_ + 1, end - pos_ - 1);
        static constexpr std::array<std::pair<std::string_view, char>, 5> named{
            {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
        for (const auto& [entity, character] : named) {
            if (name == entity) {
                out += character;
                pos_ = end + 1;
                return true;
            }
        }
        if (name.size() < 2 || name[0] != '#') {
            return fail("an unknown entity &" + std::string(name) + ";");
        }
        const bool hex = name[1] == 'x' || name[1] == 'X';
        // Both "#65" and "#x41" stand for the letter A; the prefix decides how many characters to
        // drop and which base applies.
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t code = 0;
        const auto [last, status] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // Refuses 0, which XML does not allow, and surrogates and values above 0x10FFFF, which
        // have no UTF-8 form. Leftover characters after the digits are refused too.
        if (digits.empty() || status != std::errc() || last != digits.data() + digits.size() || code == 0 ||
            code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return fail("a bad character reference &" + std::string(name) + ";");
        }
        appendUtf8(out, code);
        pos_ = end + 1;
        return true;
    }

    // The character data of an element, up to and including its closing tag.
    bool readText(const std::string& element, std::string& out)
    {
        out.clear();
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '&') {
                if (!readEntity(out)) {
                    return false;
                }
            } else if (c != '<') {
                out += c;
                ++pos_;
            } else if (startsWith("<!--")) {
                // A comment inside the text is dropped, and the text on both sides of it is
                // joined.
                if (!skipPast("-->")) {
                    return false;
                }
            } else if (startsWith("<![CDATA[")) {
                // The opening mark has 9 characters and the terminator 3, which the cursor has
                // already passed when the content is cut out. Entities inside stay as written.
                const std::size_t start = pos_ + 9;
                if (!skipPast("]]>")) {
                    return false;
                }
                out.append(text_.substr(start, pos_ - 3 - start));
            } else {
                Tag tag;
                if (!readTag(tag)) {
                    return false;
                }
                // Scalars cannot contain elements, so any tag other than the matching closing one
                // is an error.
                if (!tag.closing || tag.name != element) {
                    return fail("unexpected <" + std::string(tag.closing ? "/" : "") + tag.name + "> inside <" +
                                element + ">");
                }
                return true;
            }
        }
        return fail("unterminated <" + element + ">");
    }

    bool readDocument(PlistValue& root)
    {
        Tag tag;
        // The outer plist element is optional; a document may also consist of a bare value.
        if (!skipMisc() || !readTag(tag)) {
            return false;
        }
        if (tag.name == "plist" && !tag.closing) {
            if (tag.selfClosing) {
                return fail("an empty <plist>");
            }
            Tag inner;
            if (!skipMisc() || !readTag(inner) || !readValue(inner, root, 0)) {
                return false;
            }
            Tag close;
            if (!skipMisc() || !readTag(close)) {
                return false;
            }
            // One value is allowed inside the plist element; a second one ends up here and fails.
            if (!close.closing || close.name != "plist") {
                return fail("expected </plist>, found <" + close.name + ">");
            }
        } else if (!readValue(tag, root, 0)) {
            return false;
        }
        if (!skipMisc()) {
            return false;
        }
        // Only blanks, comments and the like may follow the value.
        if (pos_ != text_.size()) {
            return fail("text after the end of the property list");
        }
        return true;
    }

    // Expects the opening tag to be consumed already and reads on through the matching closing
    // tag. readDict() and readArray() call back into it with a depth one higher.
    bool readValue(const Tag& open, PlistValue& out, int depth)
    {
        // The root has depth 0, so a value at depth 64 is still read and one at 65 fails.
        if (depth > kMaxDepth) {
            return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        if (open.closing) {
            return fail("unexpected </" + open.name + ">");
        }
        if (open.name == "dict") {
            out = PlistValue::makeDict();
            // A self-closing element has no closing tag to wait for, so the empty container is
            // complete as it is.
            return open.selfClosing || readDict(out, depth);
        }
        if (open.name == "array") {
            out = PlistValue::makeArray();
            return open.selfClosing || readArray(out, depth);
        }
        if (open.name == "true" || open.name == "false") {
            out = PlistValue::makeBoolean(open.name == "true");
            return open.selfClosing || readEmpty(open.name);
        }
        std::string text;
        // The remaining kinds all hold plain text. A self-closing element leaves it empty, which
        // is a valid string but a bad integer or real.
        if (!open.selfClosing && !readText(open.name, text)) {
            return false;
        }
        if (open.name == "string") {
            // Strings keep their leading and trailing blanks, while the number parsers trim
            // theirs.
            out = PlistValue::makeString(std::move(text));
            return true;
        }
        if (open.name == "integer") {
            const auto value = parseInteger(text);
            if (!value) {
                return fail("a bad integer \"" + text + "\"");
            }
            out = PlistValue::makeInteger(*value);
            return true;
        }
        if (open.name == "real") {
            const auto value = parseReal(text);
            if (!value) {
                return fail("a bad real \"" + text + "\"");
            }
            out = PlistValue::makeReal(*value);
            return true;
        }
        return fail("an unsupported element <" + open.name + ">");
    }

    // Lets a boolean be written as an opening and a closing tag, with nothing but blanks or
    // comments between them.
    bool readEmpty(const std::string& element)
    {
        std::string text;
        if (!readText(element, text)) {
            return false;
        }
        return trimmed(text).empty() || fail("text inside <" + element + ">");
    }

    // Reads pairs of a key element and a value until the closing tag. A key without a value fails,
    // because readValue() then receives the closing tag of the dictionary.
    bool readDict(PlistValue& dict, int depth)
    {
        for (;;) {
            Tag tag;
            if (!skipMisc() || !readTag(tag)) {
                return false;
            }
            if (tag.closing) {
                return tag.name == "dict" || fail("unexpected </" + tag.name + "> inside <dict>");
            }
            if (tag.name != "key") {
                return fail("expected <key> inside <dict>, found <" + tag.name + ">");
            }
            std::string key;
            if (!tag.selfClosing && !readText("key", key)) {
                return false;
            }
            Tag valueTag;
            PlistValue value;
            if (!skipMisc() || !readTag(valueTag) || !readValue(valueTag, value, depth + 1)) {
                return false;
            }
            // When a key is repeated, the later value replaces the earlier one.
            dict.set(std::move(key), std::move(value));
        }
    }

    // Reads values until the closing tag; their order in the text is the order in the array.
    bool readArray(PlistValue& array, int depth)
    {
        for (;;) {
            Tag tag;
            if (!skipMisc() || !readTag(tag)) {
                return false;
            }
            if (tag.closing) {
                return tag.name == "array" || fail("unexpected </" + tag.name + "> inside <array>");
            }
            PlistValue value;
            if (!readValue(tag, value, depth + 1)) {
                return false;
            }
            array.append(std::move(value));
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // An empty message means that nothing has failed yet, which fail() relies on to keep the first
    // one.
    std::string error_;
    std::size_t errorPosition_ = 0;
};

// A small scanner for the brace forms.
class BraceScanner {
public:
    explicit BraceScanner(std::string_view text) : text_(text) {}

    // Skips blanks first, so they are allowed around each brace, comma and number. On a mismatch
    // the cursor stays on the unexpected character.
    bool expect(char c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // from_chars stops at the first character that is not part of the number, and the cursor moves
    // on by what it used: four characters for "12.5,". Infinity and NaN are refused here, unlike
    // in parseReal().
    bool number(float& value)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '+') {
            ++pos_;
        }
        const char* begin = text_.data() + pos_;
        const auto [end, status] = std::from_chars(begin, text_.data() + text_.size(), value);
        if (status != std::errc() || !std::isfinite(value)) {
            return false;
        }
        pos_ += static_cast<std::size_t>(end - begin);
        return true;
    }

    // The steps run left to right and stop at the first failure: "{10, 20}" gives 10 and 20. After
    // a failure the first number may already be written, so callers drop the result.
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

PlistValue PlistValue::makeString(std::string text)
{
    PlistValue value(Type::String);
    value.string_ = std::move(text);
    return value;
}

PlistValue PlistValue::makeInteger(std::int64_t number)
{
    PlistValue value(Type::Integer);
    value.integer_ = number;
    return value;
}

PlistValue PlistValue::makeReal(double number)
{
    PlistValue value(Type::Real);
    value.real_ = number;
    return value;
}

PlistValue PlistValue::makeBoolean(bool flag)
{
    PlistValue value(Type::Boolean);
    value.boolean_ = flag;
    return value;
}

// Searches linearly, as keys_ and elements_ are parallel vectors where the same index belongs
// together. The pointer refers into elements_ and is valid only until that vector changes. A value
// that is not a dictionary has no keys and gives null.
const PlistValue* PlistValue::find(std::string_view key) const
{
    if (type_ != Type::Dict) {
        return nullptr;
    }
    const auto found = std::find(keys_.begin(), keys_.end(), key);
    return found != keys_.end() ? &elements_[static_cast<std::size_t>(found - keys_.begin())] : nullptr;
}

// An existing key keeps its place and gets the new value; a new one goes to the end, so the order
// of first insertion is preserved.
void PlistValue::set(std::string key, PlistValue value)
{
    const auto found = std::find(keys_.begin(), keys_.end(), key);
    if (found != keys_.end()) {
        elements_[static_cast<std::size_t>(found - keys_.begin())] = std::move(value);
        return;
    }
    keys_.push_back(std::move(key));
    elements_.push_back(std::move(value));
}

// Meant for arrays: in a dictionary, an element without a key would put the two vectors out of
// step.
void PlistValue::append(PlistValue value)
{
    elements_.push_back(std::move(value));
}

std::string PlistValue::asString() const
{
    switch (type_) {
    case Type::String:
        return string_;
    case Type::Integer:
        return std::to_string(integer_);
    case Type::Real: {
        std::array<char, 32> buffer{};
        // Writes the shortest text that reads back as the same double, so 0.1 stays "0.1". The
        // buffer is large enough for any double in this form.
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), real_);
        return std::string(buffer.data(), result.ptr);
    }
    case Type::Boolean:
        return boolean_ ? "true" : "false";
    default:
        return {};
    }
}

// Text that is not entirely a number gives the fallback, as do dictionaries and arrays.
double PlistValue::asDouble(double fallback) const
{
    switch (type_) {
    case Type::Integer:
        return static_cast<double>(integer_);
    case Type::Real:
        return real_;
    case Type::Boolean:
        return boolean_ ? 1.0 : 0.0;
    case Type::String:
        return parseReal(string_).value_or(fallback);
    default:
        return fallback;
    }
}

std::int64_t PlistValue::asInt(std::int64_t fallback) const
{
    // Integers and integer text are returned directly, because a double cannot hold every whole
    // number above 2 to the power of 53.
    if (type_ == Type::Integer) {
        return integer_;
    }
    if (type_ == Type::String) {
        if (const auto exact = parseInteger(string_)) {
            return *exact;
        }
    }
    if (type_ == Type::Boolean) {
        return boolean_ ? 1 : 0;
    }
    // NaN marks a value without a number and fails the range check below. Other numbers are cut
    // towards zero, so the text "12.7" gives 12.
    const double real = asDouble(std::numeric_limits<double>::quiet_NaN());
    // Outside the range (or NaN) a conversion would be undefined.
    if (!(real > -9.2e18 && real < 9.2e18)) {
        return fallback;
    }
    return static_cast<std::int64_t>(real);
}

// Numbers are true unless they are 0, but text has to be one of the listed words: the integer 2 is
// true, while the text "2" gives the fallback.
bool PlistValue::asBool(bool fallback) const
{
    switch (type_) {
    case Type::Boolean:
        return boolean_;
    case Type::Integer:
        return integer_ != 0;
    case Type::Real:
        return real_ != 0.0;
    case Type::String: {
        const std::string_view text = trimmed(string_);
        if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes") || text == "1") {
            return true;
        }
        if (equalsIgnoringCase(text, "false") || equalsIgnoringCase(text, "no") || text == "0") {
            return false;
        }
        return fallback;
    }
    default:
        return fallback;
    }
}

// The result holds its own copies of the strings, so the text is needed only during the call.
std::optional<PlistValue> parsePlist(std::string_view xml, std::string& error)
{
    return PlistReader(xml).read(error);
}

// Each way to fail is logged with the file's name and gives an empty result, so callers need not
// report it again.
std::optional<PlistValue> readPlistFile(const std::string& name)
{
    const std::string fullPath = FileUtils::getInstance()->findFullPath(name);
    if (fullPath.empty()) {
        log("property list %s: not found", name.c_str());
        return std::nullopt;
    }
    const auto text = FileUtils::readText(fullPath);
    if (!text) {
        log("property list %s: cannot be read", fullPath.c_str());
        return std::nullopt;
    }
    std::string error;
    auto value = parsePlist(*text, error);
    if (!value) {
        log("property list %s: %s", fullPath.c_str(), error.c_str());
    }
    return value;
}

std::optional<Vec2> parsePlistPoint(std::string_view text)
{
    BraceScanner scanner(text);
    Vec2 point;
    // The check for the end refuses text left over after the closing brace.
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
    // Takes two pairs within an outer pair of braces: "{{0, 0}, {32, 48}}" gives the origin (0, 0)
    // and a size of 32 by 48.
    if (!scanner.expect('{') || !scanner.pair(rect.origin.x, rect.origin.y) || !scanner.expect(',') ||
        !scanner.pair(rect.size.width, rect.size.height) || !scanner.expect('}') || !scanner.atEnd()) {
        return std::nullopt;
    }
    return rect;
}

}  // namespace engine
