/*
 * Turns property list text into a tree of PlistValue nodes with a recursive descent parser, and
 * reads the brace-wrapped number texts that sprite sheets keep in strings. readPlist loads a file
 * and hands it to parsePlist, which runs one PlistParser over it: prolog, plist tag, one root
 * value, closing tag. The parser works straight on the text with a single cursor, and the first
 * failure ends the parse with a reason and the byte reached. Numbers stay as text in the tree
 * until number() is asked for them.
 */
#include "resources/plist_document.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace resource_check {

// Null when the key is absent, and also for values that are not dicts, since their map stays
// empty. The pointer leads into this value's own map, so it must not outlive the value.
const PlistValue* PlistValue::member(const std::string& key) const {
    const auto found = members.find(key);
    return found == members.end() ? nullptr : &found->second;
}

// strtod gives 0 for text it cannot read, so a 0 here does not prove that the file holds a zero.
// Check isNumber() first.
double PlistValue::number() const { return std::strtod(text.c_str(), nullptr); }

namespace {

// Keeps a reference to the text, not a copy, so the text must outlive the parser. The cursor pos_
// only moves forward, apart from peekTag putting it back, and stays at or below the text's size.
class PlistParser {
public:
    explicit PlistParser(const std::string& text) : text_(text) {}

    std::optional<PlistValue> document(std::string& error) {
        skipProlog();
        std::string tag;
        // The tag arrives with its attributes, as in plist version="1.0", so the opening is
        // matched by prefix. The closing tag has none and is matched whole.
        if (!readTag(tag) || tag.rfind("plist", 0) != 0) {
            return fail(error, "no <plist> element");
        }
        PlistValue root;
        if (!value(root)) {
            return fail(error, error_);
        }
        if (!readTag(tag) || tag != "/plist") {
            return fail(error, "no </plist> after the root value");
        }
        return root;
    }

private:
    std::optional<PlistValue> fail(std::string& error, const std::string& reason) {
        error = reason + " (at byte " + std::to_string(pos_) + ")";
        return std::nullopt;
    }

    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
    }

    void skipProlog() {
        for (;;) {
            skipSpace();
            // Passes over declarations such as the xml line and the DOCTYPE. One that is never
            // closed moves the cursor to the end, where the next readTag fails. compare() accepts
            // a position equal to the size, so the end of the text needs no test of its own.
            if (text_.compare(pos_, 2, "<?") == 0 || text_.compare(pos_, 2, "<!") == 0) {
                const auto end = text_.find('>', pos_);
                pos_ = end == std::string::npos ? text_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // Gives what stands between the angle brackets, so a closing tag comes back as "/dict" and an
    // empty element as "true/". On failure tag keeps its old content and the cursor has passed
    // white space at most; value() relies on the first of these when a dict ends early.
    bool readTag(std::string& tag) {
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != '<') {
            return false;
        }
        const auto end = text_.find('>', pos_);
        if (end == std::string::npos) {
            return false;
        }
        tag = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        return true;
    }

    bool peekTag(std::string& tag) {
        const auto saved = pos_;
        const bool found = readTag(tag);
        pos_ = saved;
        return found;
    }

    // Decodes in one pass and never rescans its output: "&amp;lt;" becomes "&lt;" and not "<",
    // because i jumps to the semicolon. An ampersand with no semicolon after it is copied along
    // with the rest of the text.
    static std::string unescape(const std::string& raw) {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const auto semicolon = raw.find(';', i);
            if (semicolon == std::string::npos) {
                out += raw.substr(i);
                break;
            }
            const std::string entity = raw.substr(i + 1, semicolon - i - 1);
            out += entity == "amp" ? "&" : entity == "lt" ? "<" : entity == "gt" ? ">" : entity == "quot" ? "\"" : "'";
            i = semicolon;
        }
        return out;
    }

    bool textUntil(const std::string& closing, std::string& out) {
        const auto end = text_.find("</" + closing + ">", pos_);
        if (end == std::string::npos) {
            error_ = "unclosed <" + closing + ">";
            return false;
        }
        out = unescape(text_.substr(pos_, end - pos_));
        // The 3 covers the "</" and ">" around the name: for key, 3 + 3 = 6 characters are passed.
        pos_ = end + closing.size() + 3;
        return true;
    }

    // Reads one complete element, from its opening tag through its closing tag, and calls itself
    // for array items and dict members. On false, out may be partly filled and the whole parse is
    // given up.
    bool value(PlistValue& out) {
        std::string tag;
        if (!readTag(tag)) {
            error_ = "expected a value";
            return false;
        }
        if (tag == "true/" || tag == "false/") {
            out.kind = PlistValue::Kind::Boolean;
            out.boolean = tag == "true/";
            return true;
        }
        if (tag == "string" || tag == "integer" || tag == "real") {
            out.kind = tag == "string" ? PlistValue::Kind::String
                       : tag == "integer" ? PlistValue::Kind::Integer
                                          : PlistValue::Kind::Real;
            return textUntil(tag, out.text);
        }
        if (tag == "array/" || tag == "dict/") {
            out.kind = tag == "array/" ? PlistValue::Kind::Array : PlistValue::Kind::Dict;
            return true;
        }
        if (tag == "array") {
            out.kind = PlistValue::Kind::Array;
            std::string next;
            // Only peeks, because the item's opening tag has to be still there for value() to
            // read. The dict loop below can consume its tag, since it handles the key element
            // itself.
            while (peekTag(next) && next != "/array") {
                PlistValue item;
                if (!value(item)) {
                    return false;
                }
                out.items.push_back(std::move(item));
            }
            return readTag(next) && next == "/array";
        }
        if (tag == "dict") {
            out.kind = PlistValue::Kind::Dict;
            std::string next;
            while (readTag(next) && next != "/dict") {
                std::string key;
                if (next != "key" || !textUntil("key", key)) {
                    error_ = "expected <key> in <dict>";
                    return false;
                }
                PlistValue member;
                if (!value(member)) {
                    return false;
                }
                // emplace leaves an existing entry alone and reports false, which is how a
                // repeated key is noticed.
                if (!out.members.emplace(key, std::move(member)).second) {
                    error_ = "key " + key + " twice in one <dict>";
                    return false;
                }
            }
            // The loop also stops when no further tag can be read. In that case next still holds
            // an earlier tag or nothing, so this test tells a closed dict from a cut one.
            if (next != "/dict") {
                error_ = "unclosed <dict>";
                return false;
            }
            return true;
        }
        error_ = "unknown element <" + tag + ">";
        return false;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    std::string error_;
};

// Reads the numbers of a text such as "{{1,2},{3,4}}" in order; false on any other character.
bool numbersOf(const std::string& text, std::vector<double>& numbers) {
    std::string current;
    for (const char c : text) {
        if (c == '{' || c == '}' || c == ',' || c == ' ') {
            if (!current.empty()) {
                char* end = nullptr;
                numbers.push_back(std::strtod(current.c_str(), &end));
                // strtod stops at the first character it cannot use, so "4x" leaves end on the x.
                // The value has already been added by then, which is why callers must drop the
                // list on false.
                if (*end != '\0') {
                    return false;
                }
                current.clear();
            }
        } else {
            current += c;
        }
    }
    // A number counts only once a separator follows it, so "5" on its own is refused while "{5}"
    // gives 5.
    return current.empty();
}

}  // namespace

std::optional<PlistValue> parsePlist(const std::string& text, std::string& error) {
    return PlistParser(text).document(error);
}

std::optional<PlistValue> readPlist(const std::string& path, std::string& error) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return parsePlist(text.str(), error);
}

std::optional<PlistRect> parseRect(const std::string& text) {
    std::vector<double> numbers;
    // Braces only separate numbers here, so the count decides the shape: "{{2,90},{60,24}}" gives
    // four, "{{2,90},{60}}" gives three and is refused.
    if (!numbersOf(text, numbers) || numbers.size() != 4) {
        return std::nullopt;
    }
    return PlistRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<std::pair<double, double>> parsePair(const std::string& text) {
    std::vector<double> numbers;
    if (!numbersOf(text, numbers) || numbers.size() != 2) {
        return std::nullopt;
    }
    return std::make_pair(numbers[0], numbers[1]);
}

}  // namespace resource_check
