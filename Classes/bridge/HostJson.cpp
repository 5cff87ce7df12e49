#include "bridge/HostJson.h"

#include "Util.h"

#include <json/reader.h>

#include <cmath>
#include <locale>
#include <memory>
#include <sstream>

namespace hostjson {

bool parse(const std::string& text, Json::Value& root)
{
    root = Json::Value();
    try {
        Json::CharReaderBuilder builder;
        builder["allowComments"] = true;
        builder["collectComments"] = false;
        builder["failIfExtra"] = true;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value parsed;
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) {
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

const Json::Value& member(const Json::Value& value, const char* name)
{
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
