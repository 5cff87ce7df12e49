// A property-list value: a dictionary (keys in file order), an array, a string, a number or a boolean,
// with lenient conversions between them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Boolean };

    PlistValue() = default;
    static PlistValue makeDict() { return PlistValue(Type::Dict); }
    static PlistValue makeArray() { return PlistValue(Type::Array); }
    static PlistValue makeString(std::string text);
    static PlistValue makeInteger(std::int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeBoolean(bool value);

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    // A dictionary's entry; null when this is not a dictionary or the key is absent.
    const PlistValue* find(std::string_view key) const;
    // A dictionary keeps its keys in file order, parallel to elements(); an array has elements only.
    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<PlistValue>& elements() const { return elements_; }

    // Building (the reader, and tests). A key set twice keeps its first place and its last value.
    void set(std::string key, PlistValue value);
    void append(PlistValue value);

    // A string as it is; a number as decimal text; a boolean as "true" or "false"; otherwise empty.
    std::string asString() const;
    // A number, a boolean (1 or 0) or a string that holds a number; otherwise the fallback.
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const { return static_cast<float>(asDouble(fallback)); }
    std::int64_t asInt(std::int64_t fallback = 0) const;
    // A boolean; a number other than 0; the strings "true", "yes" and "1" (any case); otherwise the fallback.
    bool asBool(bool fallback = false) const;

private:
    explicit PlistValue(Type type) : type_(type) {}

    Type type_ = Type::None;
    std::string string_;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    bool boolean_ = false;
    std::vector<std::string> keys_;
    std::vector<PlistValue> elements_;
};

}  // namespace engine
