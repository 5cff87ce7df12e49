/*
 * Looks each base URL up in the environment on every call and returns a copy, so a variable set
 * later counts from the next call.
 */
#include "ServerUrls.h"

#include <cstdlib>

namespace serverurls {

namespace {

std::string settingOr(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

}  // namespace

std::string configBaseUrl()
{
    return settingOr(kConfigUrlVariable, kOfflineUrl);
}

std::string assetBaseUrl()
{
    return settingOr(kAssetUrlVariable, kOfflineUrl);
}

}  // namespace serverurls
