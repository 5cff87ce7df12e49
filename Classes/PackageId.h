// The app's package identifier: the prefix of every store item and the name the remote configuration is
// asked for.
#pragma once

#include <string>

inline constexpr const char* kPackageId = "com.vornhalt.grevoslots2";

// The store item of a chip or gem pack, a special offer or any other item: the package id, a dot, the name.
inline std::string storeItemId(const std::string& itemName)
{
    return std::string(kPackageId) + "." + itemName;
}
