#include "bridge/HostJson.h"

#include "Util.h"

#include <json/reader.h>

#include <cmath>
#include <locale>
#include <memory>
#include <sstream>

namespace hostjson {

namespace {

// True when a string of text, which has parsed, holds a byte below 0x20: only blanks between the tokens
// and comments may hold those raw.
bool holdsRawControlInString(const std::string& text)
{
    enum class Within { Tokens, String, Escape, LineComment, BlockComment };
    Within within = Within::Tokens;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (within) {
        case Within::Tokens:
            if (c == '"') {
                within = Within::String;
            } else if (c == '/' && (next == '/' || next == '*')) {
                within = next == '/' ? Within::LineComment : Within::BlockComment;
                ++i;
            }
            break;
        case Within::String:
            if (static_cast<unsigned char>(c) < 0x20) {
                return true;
            }
            within = c == '\\' ? Within::Escape : c == '"' ? Within::Tokens : Within::String;
            break;
        case Within::Escape:
            within = Within::String;
            break;
        case Within::LineComment:
            if (c == '\n' || c == '\r') {
                within = Within::Tokens;
            }
            break;
        case Within::BlockComment:
            if (c == '*' && next == '/') {
                within = Within::Tokens;
                ++i;
            }
            break;
        }
    }
    return false;
}

// The number of bytes of the well-formed UTF-8 sequence that starts text[at], or 0 when there is none:
// no overlong form, no surrogate, nothing beyond U+10FFFF.
std::size_t utf8SequenceLength(const std::string& text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xbf;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        secondLow = lead == 0xe0 ? 0xa0 : 0x80;
        secondHigh = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        secondLow = lead == 0xf0 ? 0x90 : 0x80;
        secondHigh = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < secondLow || byte(at + 1) > secondHigh) {
        return 0;
    }
    for (std::size_t i = at + 2; i < at + length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

bool isValidText(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text[at] == '\0' ? 0 : utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace

bool parse(const std::string& text, Json::Value& root)
{
    root = Json::Value();
    try {
        Json::CharReaderBuilder builder;
        builder["allowComments"] = true;
        builder["collectComments"] = false;
        builder["failIfExtra"] = true;
        builder["allowTrailingCommas"] = false;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value parsed;
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors) ||
            holdsRawControlInString(text)) {
            return false;
        }
        root = std::move(parsed);
        return true;
    } catch (...) {
        // The reader throws on nesting beyond its depth limit.
        root = Json::Value();
        return false;
    }
}

bool holdsOnlyValidText(const Json::Value& value)
{
    if (value.isString()) {
        return isValidText(asText(value));
    }
    if (value.isArray()) {
        for (const Json::Value& item : value) {
            if (!holdsOnlyValidText(item)) {
                return false;
            }
        }
    } else if (value.isObject()) {
        for (auto item = value.begin(); item != value.end(); ++item) {
            if (!isValidText(item.name()) || !holdsOnlyValidText(*item)) {
                return false;
            }
        }
    }
    return true;
}

const Json::Value& member(const Json::Value& value, const char* name)
{
    // Static, because the function returns a reference to it that must outlive the call.
    static const Json::Value null;
    if (!value.isObject()) {
        return null;
    }
    const Json::Value* found = value.find(name, name + std::char_traits<char>::length(name));
    return found != nullptr ? *found : null;
}

Json::Value objectOrEmpty(const Json::Value& value)
{
    return value.isObject() ? value : Json::Value(Json::objectValue);
}

std::string asText(const Json::Value& value)
{
    switch (value.type()) {
    case Json::stringValue: {
        // Taken as a begin and end pair, so a string with embedded zero characters keeps its full
        // length.
        const char* begin = nullptr;
        const char* end = nullptr;
        return value.getString(&begin, &end) ? std::string(begin, end) : std::string();
    }
    case Json::intValue:
        return std::to_string(value.asLargestInt());
    case Json::uintValue:
        return std::to_string(value.asLargestUInt());
    case Json::realValue: {
        std::ostringstream text;
        // The classic locale keeps the decimal point a dot whatever the global locale is: 2.75
        // becomes "2.75", which readInt then reads as 2.
        text.imbue(std::locale::classic());
        text << value.asDouble();
        return text.str();
    }
    case Json::booleanValue:
        return value.asBool() ? "1" : "0";
    case Json::nullValue:
    case Json::arrayValue:
    case Json::objectValue:
        break;
    }
    return {};
}

std::string readText(const Json::Value& object, const char* name)
{
    return asText(member(object, name));
}

int readInt(const Json::Value& object, const char* name)
{
    return Util::atoiEx(readText(object, name));
}

int64_t readInt64(const Json::Value& object, const char* name)
{
    return Util::atollEx(readText(object, name));
}

bool readFlag(const Json::Value& object, const char* name)
{
    // Read in 64 bits, so 4294967296 still counts as non-zero; 0.5 gives the text "0.5" and reads
    // as false.
    return readInt64(object, name) != 0;
}

bool readLenientBool(const Json::Value& object, const char* name)
{
    const Json::Value& value = member(object, name);
    switch (value.type()) {
    case Json::booleanValue:
        return value.asBool();
    case Json::intValue:
        return value.asLargestInt() != 0;
    case Json::uintValue:
        return value.asLargestUInt() != 0;
    case Json::realValue: {
        const double number = value.asDouble();
        return number != 0.0 && !std::isnan(number);
    }
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        return value.getString(&begin, &end) && begin != end;
    }
    case Json::arrayValue:
    case Json::objectValue:
        return !value.empty();
    case Json::nullValue:
        break;
    }
    return false;
}

}  // namespace hostjson
