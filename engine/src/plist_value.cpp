/*
 * Holds one property-list value tagged with its type and converts leniently between the scalar
 * types when read. Dictionary entries sit in two parallel vectors, keys_ and elements_, matched by
 * index, while append adds to elements_ alone. The readers report no error: what cannot be
 * converted gives the caller's fallback, or an empty string from asString.
 */
#include "engine/plist_value.h"

#include "plist_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>

namespace engine {

namespace {

// The sizes are compared first because std::equal does not check the right-hand length. The casts
// matter too: tolower is undefined for a negative char.
bool equalsIgnoringCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

using detail::parseInteger;
using detail::parseReal;
using detail::trimmed;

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

// A linear search; a missing key or a value of another type gives null. The pointer leads into
// elements_, so a later set or append may leave it dangling.
const PlistValue* PlistValue::find(std::string_view key) const
{
    if (type_ != Type::Dict) {
        return nullptr;
    }
    const auto found = std::find(keys_.begin(), keys_.end(), key);
    return found != keys_.end() ? &elements_[static_cast<std::size_t>(found - keys_.begin())] : nullptr;
}

void PlistValue::set(std::string key, PlistValue value)
{
    const auto found = std::find(keys_.begin(), keys_.end(), key);
    if (found != keys_.end()) {
        // An existing key is overwritten in place, so it keeps its position and no key appears
        // twice.
        elements_[static_cast<std::size_t>(found - keys_.begin())] = std::move(value);
        return;
    }
    // Both vectors grow together; find relies on equal indexes.
    keys_.push_back(std::move(key));
    elements_.push_back(std::move(value));
}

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
        // Writes the shortest text that reads back as the same double, at most 24 characters, so
        // the buffer suffices.
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), real_);
        return std::string(buffer.data(), result.ptr);
    }
    case Type::Boolean:
        return boolean_ ? "true" : "false";
    default:
        return {};
    }
}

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
    if (type_ == Type::Integer) {
        return integer_;
    }
    if (type_ == Type::String) {
        // Tried before the route through double, which would round large numbers:
        // "9007199254740993" would lose its last digit.
        if (const auto exact = parseInteger(string_)) {
            return *exact;
        }
    }
    if (type_ == Type::Boolean) {
        return boolean_ ? 1 : 0;
    }
    // NaN marks "no number" here and fails the range test below. The text "3.7" gets this far and
    // ends as 3, since the cast drops the fraction.
    const double real = asDouble(std::numeric_limits<double>::quiet_NaN());
    // Outside the range (or NaN) a conversion would be undefined.
    if (!(real > -9.2e18 && real < 9.2e18)) {
        return fallback;
    }
    return static_cast<std::int64_t>(real);
}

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
        // Only the listed words count: " Yes " is true, but "2" gives the fallback, although the
        // integer 2 is true.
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

}  // namespace engine
