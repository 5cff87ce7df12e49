/*
 * Converts a map of typed settings to text and back. Escaping keeps the separators out of keys and
 * strings, so decode() can first cut the text at line breaks and spaces and only then unescape the
 * pieces. Decoding is all or nothing: one bad line, a wrong entry count or text after the end line
 * rejects the whole input, and no partial map is returned.
 */
#include "settings_codec.h"

#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace engine::settings_codec {

namespace {

constexpr std::string_view header = "settings-store 1";
constexpr std::string_view endMarker = "end ";

// Keys and strings may hold any byte; escaped, they hold no space, tab, line break or NUL.
void appendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        // Doubling the backslash keeps a literal \s in the text apart from an escaped space.
        case '\\': out += "\\\\"; break;
        case ' ': out += "\\s"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out.push_back(c);
        }
    }
}

std::optional<std::string> unescape(std::string_view text)
{
    std::string out;
    // Unescaping never makes text longer, so this capacity is enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The encoder never leaves these characters bare, so finding one means the line is
        // malformed. Line breaks need no check, as decode() has already cut the text at them.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\0') {
            return std::nullopt;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\': out.push_back('\\'); break;
        case 's': out.push_back(' '); break;
        case 't': out.push_back('\t'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case '0': out.push_back('\0'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

template <class Number>
std::optional<Number> parseNumber(std::string_view text)
{
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The number must fill the whole text: "12x" stops early and is refused, as is a value too
    // large for the type.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

template <class Number>
std::string formatNumber(Number number)
{
    char buffer[64];
    // For a double this gives the shortest text that reads back as the same value, whatever the
    // locale. No terminator is written, so result.ptr marks the end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string valueText(const Value& value)
{
    if (const bool* flag = std::get_if<bool>(&value)) {
        return *flag ? "1" : "0";
    }
    if (const int* integer = std::get_if<int>(&value)) {
        return formatNumber(*integer);
    }
    if (const double* real = std::get_if<double>(&value)) {
        return formatNumber(*real);
    }
    std::string escaped;
    appendEscaped(escaped, std::get<std::string>(value));
    return escaped;
}

char typeLetter(const Value& value)
{
    // The letters follow the order of the alternatives in Value; changing one without the other
    // would mislabel entries.
    static constexpr char letters[] = {'b', 'i', 'd', 's'};
    return letters[value.index()];
}

// Writes into an existing value: GCC 12 misjudges an optional of this variant as uninitialised.
bool parseValue(char type, std::string_view text, Value& out)
{
    switch (type) {
    case 'b':
        // The value is written even when the text is refused, so the caller must go by the
        // returned flag.
        out = text == "1";
        return text == "1" || text == "0";
    case 'i':
        if (const auto integer = parseNumber<int>(text)) {
            out = *integer;
            return true;
        }
        return false;
    case 'd':
        if (const auto real = parseNumber<double>(text)) {
            out = *real;
            return true;
        }
        return false;
    case 's':
        if (auto string = unescape(text)) {
            out = std::move(*string);
            return true;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace

std::string encode(const Values& values)
{
    std::string out(header);
    out.push_back('\n');
    // The map is walked in key order, so equal contents give the same text.
    for (const auto& [key, value] : values) {
        out.push_back(typeLetter(value));
        out.push_back(' ');
        appendEscaped(out, key);
        out.push_back(' ');
        out += valueText(value);
        out.push_back('\n');
    }
    out += endMarker;
    out += formatNumber(values.size());
    out.push_back('\n');
    return out;
}

std::optional<Values> decode(const std::string& text)
{
    std::string_view rest(text);
    auto nextLine = [&rest]() -> std::optional<std::string_view> {
        // A last line without its line break counts as missing. If "end 12" is cut to "end 1", it
        // is therefore refused instead of being read as a count of 1.
        const std::size_t newline = rest.find('\n');
        if (newline == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline + 1);
        return line;
    };

    if (nextLine() != header) {
        return std::nullopt;
    }
    Values values;
    std::size_t entries = 0;
    while (const auto line = nextLine()) {
        // An entry has a space as its second character and the marker does not, so the two cannot
        // be confused.
        if (line->starts_with(endMarker)) {
            const auto count = parseNumber<std::size_t>(line->substr(endMarker.size()));
            if (!count || *count != entries || !rest.empty()) {
                return std::nullopt;
            }
            return values;
        }
        if (line->size() < 2 || (*line)[1] != ' ') {
            return std::nullopt;
        }
        const std::string_view body = line->substr(2);
        // An escaped key holds no space, so the first one ends the key. At position 0 the key is
        // empty, which is accepted; a string value may be empty too.
        const std::size_t split = body.find(' ');
        if (split == std::string_view::npos) {
            return std::nullopt;
        }
        auto key = unescape(body.substr(0, split));
        Value value;
        if (!key || !parseValue((*line)[0], body.substr(split + 1), value)) {
            return std::nullopt;
        }
        // A repeated key keeps its last value, while entries still counts each line, to match the
        // count in the end line.
        values.insert_or_assign(std::move(*key), std::move(value));
        ++entries;
    }
    return std::nullopt;
}

}  // namespace engine::settings_codec
