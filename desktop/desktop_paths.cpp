/*
 * Builds the two folder paths from a build-time constant and the environment; both end in a slash
 * when not empty, so callers can append a file name directly.
 */
#include "desktop_paths.h"

#include <cstdlib>

namespace desktop {

namespace {

constexpr const char* kAppFolder = "grevo-slots/";

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string withSlash(std::string folder)
{
    // An empty folder stays empty, as a lone slash would turn it into the file system's root.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace

std::string resourceFolder()
{
    return withSlash(GAME_RESOURCE_DIR);
}

std::string writableFolder()
{
    // Only absolute folders count, as the XDG rules say.
    const std::string data = environment("XDG_DATA_HOME");
    if (!data.empty() && data.front() == '/') {
        return withSlash(data) + kAppFolder;
    }
    const std::string home = environment("HOME");
    if (!home.empty() && home.front() == '/') {
        return withSlash(home) + ".local/share/" + kAppFolder;
    }
    return "writable/";
}

}  // namespace desktop
