// Small text helpers for folder paths shared by the file services.
#pragma once

#include <string>

namespace engine {

// Folders are reported and compared with one trailing "/".
inline std::string withTrailingSlash(std::string path)
{
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

}  // namespace engine
