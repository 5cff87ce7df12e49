// The listed resources and where the build generated them, shared by the resource checks.
#pragma once

#include <string>

#include "resources/resource_catalogue.h"

namespace resource_check {

// The list, read once; a test fails at its first use if the list has unreadable lines.
const ResourceCatalogue& listedResources();

std::string generatedPath(const std::string& name);
std::string directoryOf(const std::string& path);
std::string baseName(const std::string& path);

}  // namespace resource_check
