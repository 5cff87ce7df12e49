/*
 * Gives the tests one shared copy of the resource list, read on first use, and the path helpers to
 * find its files.
 */
#include "resources/generated_set.h"

#include <gtest/gtest.h>

namespace resource_check {

const ResourceCatalogue& listedResources() {
    static const ResourceCatalogue catalogue = readCatalogue(catalogueFile());
    // Runs on each call, so every test that asks for a faulty list fails, not just the first.
    for (const auto& error : catalogue.errors) {
        ADD_FAILURE() << catalogueFile() << ": " << error;
    }
    return catalogue;
}

std::string generatedPath(const std::string& name) { return resourceRoot() + "/" + name; }

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace resource_check
