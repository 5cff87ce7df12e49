/*
 * Reads an XML property list into a tree of PlistValue. readPlistFile finds, loads and logs;
 * parsePlist works on text in memory and hands the error back. Underneath, a recursive descent
 * reader moves a position forward through the text: skipMisc passes over what carries no value,
 * readTag takes one tag, and readValue chooses by element name, calling itself through readDict
 * and readArray. A step that fails returns false, which ends the whole read, so the caller gets a
 * complete tree or none.
 */
#include "engine/plist.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "plist_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace engine {

namespace {

using detail::isBlank;
using detail::parseInteger;
using detail::parseReal;
using detail::trimmed;

// Deeper nesting than any sheet or particle file has; bounds the reader's recursion on hostile input.
constexpr int kMaxDepth = 64;

// Splits the code point into six-bit groups behind a lead byte: 0x20AC gives the bytes E2 82 AC.
// The range is not tested here; readEntity keeps code at or below 0x10FFFF.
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
    // Keeps a view, not a copy, so the text must outlive the reader. One reader serves one read,
    // since pos_ and error_ are not reset.
    explicit PlistReader(std::string_view text) : text_(text) {}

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
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    // Returns false so that callers can write return fail(...) or put it after ||, as readEmpty
    // does. The first message wins, and its position is stored at the same moment because pos_ may
    // move later.
    bool fail(std::string message)
    {
        if (error_.empty()) {
            error_ = std::move(message);
            errorPosition_ = pos_;
        }
        return false;
    }

    // Counts the newlines before the position, starting at 1. It runs once, for the reported
    // error, which spares the reader from tracking lines as it goes.
    int lineAt(std::size_t position) const
    {
        position = std::min(position, text_.size());
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<long>(position), '\n'));
    }

    bool startsWith(std::string_view prefix) const { return text_.substr(pos_).starts_with(prefix); }

    // Leaves pos_ just behind the terminator. If there is none, pos_ goes to the end before fail
    // records it, so the error names the last line, not the one where the markup began.
    bool skipPast(std::string_view terminator)
    {
        const std::size_t found = text_.find(terminator, pos_);
        if (found == std::string_view::npos) {
            pos_ = text_.size();
            return fail("unterminated markup, expected \"" + std::string(terminator) + "\"");
        }
        pos_ = found + terminator.size();
        return true;
    }

    // Blanks, comments, processing instructions and the document type, which carry no value.
    bool skipMisc()
    {
        for (;;) {
            while (pos_ < text_.size() && isBlank(text_[pos_])) {
                ++pos_;
            }
            // Comments have to be tested before the general declaration case, because
            // skipDeclaration would end a comment at the first > inside it.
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

    bool skipDeclaration()
    {
        // A document type may carry declarations of its own between square brackets, so a > ends
        // it once no bracket is open.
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
        char quote = 0;
        // Attributes are passed over unread, but quotes are tracked so that a > inside a quoted
        // value does not end the tag. An unclosed quote therefore runs on to the end of the text
        // and fails.
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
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

    bool readEntity(std::string& out)
    {
        const std::size_t end = text_.find(';', pos_);
        // The limit stops a stray ampersand from pairing with a semicolon far away. The highest
        // code point, written &#x10FFFF; has a distance of 9 and fits.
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
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t code = 0;
        // Both &#65; and &#x41; give the letter A. from_chars must use up the digits, so 6z is
        // refused, and a number too large for 32 bits comes back as an error status. Zero,
        // surrogates and values above 0x10FFFF are refused too, which keeps appendUtf8 within its
        // range.
        const auto [last, status] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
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
                // A comment inside text is dropped and the parts around it join up.
                if (!skipPast("-->")) {
                    return false;
                }
            } else if (startsWith("<![CDATA[")) {
                // The 9 is the length of the CDATA opener, and the 3 below that of its terminator.
                // The content is appended as it stands, so an ampersand in it is not decoded.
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
                // Text elements cannot have children, so the closing tag of this very element is
                // the one tag accepted.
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
        if (!skipMisc() || !readTag(tag)) {
            return false;
        }
        // The plist wrapper is optional; a bare value is accepted as the root. Inside the wrapper
        // exactly one value is expected. An empty pair of plist tags fails in readValue, which
        // then gets the closing tag as inner.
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
            if (!close.closing || close.name != "plist") {
                return fail("expected </plist>, found <" + close.name + ">");
            }
        } else if (!readValue(tag, root, 0)) {
            return false;
        }
        if (!skipMisc()) {
            return false;
        }
        // Two root values in a row end up here as an error.
        if (pos_ != text_.size()) {
            return fail("text after the end of the property list");
        }
        return true;
    }

    bool readValue(const Tag& open, PlistValue& out, int depth)
    {
        // The root has depth 0 and each enclosing dict or array adds 1, so depth 64 is accepted
        // and 65 fails. Testing before the recursion is what bounds the stack.
        if (depth > kMaxDepth) {
            return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        if (open.closing) {
            return fail("unexpected </" + open.name + ">");
        }
        if (open.name == "dict") {
            out = PlistValue::makeDict();
            // A self-closing dict has no closing tag to wait for; calling readDict for it would
            // take the elements that follow as its content.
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
        // The text is read before the name is checked, so an unsupported element is reported after
        // its closing tag has been passed. A self-closing string leaves text empty and is valid.
        if (!open.selfClosing && !readText(open.name, text)) {
            return false;
        }
        if (open.name == "string") {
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

    // Lets the long form of true and false hold blanks and comments, but no other text.
    bool readEmpty(const std::string& element)
    {
        std::string text;
        if (!readText(element, text)) {
            return false;
        }
        return trimmed(text).empty() || fail("text inside <" + element + ">");
    }

    // Takes pairs of key and value up to the closing tag. A key without a value is caught by
    // readValue, which is then handed the closing tag in place of a value.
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
            dict.set(std::move(key), std::move(value));
        }
    }

    // The tag has to be read first to tell an element from the end of the array, so readValue
    // receives it already consumed.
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
    // Byte offset of the next unread character. It may equal the size of the text but must not
    // exceed it, since substr in startsWith throws beyond that.
    std::size_t pos_ = 0;
    std::string error_;
    std::size_t errorPosition_ = 0;
};

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view xml, std::string& error)
{
    return PlistReader(xml).read(error);
}

// Logs a missing, unreadable or malformed file itself, so a caller that gets nullopt need not log
// again. For malformed text the message includes the line number.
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

}  // namespace engine
