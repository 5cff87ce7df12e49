// The settings store's file format: a header line, one escaped "type key value" line per entry, an end line.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine::settings_codec {

using Value = std::variant<bool, int, double, std::string>;
using Values = std::map<std::string, Value>;

std::string encode(const Values& values);
// Empty when the text is not a complete, well-formed store file (a truncated file has no end line).
std::optional<Values> decode(const std::string& text);

}  // namespace engine::settings_codec
