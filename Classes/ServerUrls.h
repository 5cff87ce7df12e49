// ServerUrls: where the game finds its servers. Each base URL is a setting of the process, read from the
// environment, so that tests and players can point the game at a server of their own. Unset (or empty), it
// is a loopback address on a closed port: offline, the request fails at once, without a name lookup.
#pragma once

#include <string>

namespace serverurls {

// The base URL of the remote configuration; the package id follows it directly.
inline constexpr const char* kConfigUrlVariable = "GREVO_CONFIG_URL";
// The base URL of the asset packs when the remote configuration names none; file names follow it directly.
inline constexpr const char* kAssetUrlVariable = "GREVO_ASSET_URL";
inline constexpr const char* kOfflineUrl = "https://127.0.0.1:1/";

std::string configBaseUrl();
std::string assetBaseUrl();

}  // namespace serverurls
