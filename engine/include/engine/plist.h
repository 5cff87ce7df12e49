// A property list read from its XML form (dict, array, string, integer, real, true/false); sprite sheets
// and particle files are written this way.
#pragma once

#include "engine/plist_value.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Parses the XML text of a property list (the <plist> root may be left out). On failure the reason,
// with its line, goes to error.
std::optional<PlistValue> parsePlist(std::string_view xml, std::string& error);

// Reads and parses a file by name (resolved through the search paths). A missing, unreadable or broken file
// is one logged line and empty.
std::optional<PlistValue> readPlistFile(const std::string& name);

}  // namespace engine
