// A small reader for XML property lists (dict, array, key, string, integer, real, true, false).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace resource_check {

struct PlistValue {
    enum class Kind { String, Integer, Real, Boolean, Array, Dict };

    Kind kind = Kind::String;
    std::string text;  // the element's text for strings, integers and reals
    bool boolean = false;
    std::vector<PlistValue> items;
    std::map<std::string, PlistValue> members;

    const PlistValue* member(const std::string& key) const;
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
    double number() const;
};

// The root value, or nothing (with a reason in error) when the text is not a well-formed plist.
std::optional<PlistValue> parsePlist(const std::string& text, std::string& error);
std::optional<PlistValue> readPlist(const std::string& path, std::string& error);

// "{{x,y},{w,h}}" and "{w,h}" as sprite sheets write them.
struct PlistRect {
    double x = 0, y = 0, width = 0, height = 0;
};
std::optional<PlistRect> parseRect(const std::string& text);
std::optional<std::pair<double, double>> parsePair(const std::string& text);

}  // namespace resource_check
