/*
 * Finds, reads and writes files, and keeps the writable folder and the ordered search paths.
 * Relative search paths are resolved against resourceRoot_ when they are listed.
 * fullPathForFilename then tries each folder in turn and remembers hits in fullPathCache_, which
 * must be emptied whenever the list changes. Reading and writing take a path as given and don't
 * search.
 */
#include "engine/file_utils.h"

#include "descriptor_io.h"
#include "engine/engine_hooks.h"
#include "engine/log.h"
#include "path_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string currentFolder()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string("./") : withTrailingSlash(current.string());
}

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

// Reads a regular file whole into any byte container.
template <class Container>
std::optional<Container> readWhole(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    // The type is checked on the open descriptor, so it describes the very file that will be read.
    // The check is needed because a folder can also be opened read-only.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    // Reads until the system reports the end instead of relying on the size from fstat, so a file
    // that grows meanwhile is still read on. An empty file gives an empty container, not nullopt.
    Container content;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        content.insert(content.end(), chunk, chunk + got);
    }
    ::close(descriptor);
    return content;
}

}  // namespace

FileUtils* FileUtils::getInstance()
{
    static FileUtils* instance = [] {
        auto* created = new FileUtils();
        registerResetHook([created] { created->reset(); });
        return created;
    }();
    return instance;
}

FileUtils::FileUtils()
{
    reset();
}

// Only names the default writable folder; unlike setWritablePath, it doesn't create it.
void FileUtils::reset()
{
    writablePath_ = currentFolder() + "writable/";
    setResourceRoot(currentFolder());
}

// The old folder stays in force unless the new one exists or could be created.
bool FileUtils::setWritablePath(const std::string& path)
{
    if (path.empty()) {
        log("writable path not set: empty path");
        return false;
    }
    const std::string folder = withTrailingSlash(path);
    if (!createDirectories(folder)) {
        log("writable path not set: cannot create %s", folder.c_str());
        return false;
    }
    writablePath_ = folder;
    return true;
}

// Starts the search list over with the root alone, so folders added earlier have to be added
// again.
void FileUtils::setResourceRoot(const std::string& path)
{
    resourceRoot_ = withTrailingSlash(path.empty() ? currentFolder() : path);
    setSearchPaths({resourceRoot_});
}

// With the root /app/res/, "img" becomes /app/res/img/, while an absolute path ignores the root.
std::string FileUtils::resolveSearchPath(const std::string& path) const
{
    const std::string folder = withTrailingSlash(path);
    return isAbsolute(folder) ? folder : resourceRoot_ + folder;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    searchPaths_.clear();
    for (const std::string& path : paths) {
        searchPaths_.push_back(resolveSearchPath(path));
    }
    fullPathCache_.clear();
}

void FileUtils::addSearchPathFront(const std::string& path)
{
    searchPaths_.insert(searchPaths_.begin(), resolveSearchPath(path));
    fullPathCache_.clear();
}

void FileUtils::addSearchPathBack(const std::string& path)
{
    searchPaths_.push_back(resolveSearchPath(path));
    fullPathCache_.clear();
}

bool FileUtils::hasSearchPath(const std::string& path) const
{
    const std::string listed = resolveSearchPath(path);
    return std::find(searchPaths_.begin(), searchPaths_.end(), listed) != searchPaths_.end();
}

std::string FileUtils::fullPathForFilename(const std::string& name)
{
    std::string fullPath = findFullPath(name);
    if (fullPath.empty()) {
        log("file not found in the search paths: %s", name.c_str());
    }
    return fullPath;
}

// An absolute name is returned without checking that the file exists. For others the first folder
// holding the file wins. Misses aren't cached, so a file created later is found by the next
// lookup.
std::string FileUtils::findFullPath(const std::string& name)
{
    if (name.empty()) {
        return {};
    }
    if (isAbsolute(name)) {
        return name;
    }
    if (const auto cached = fullPathCache_.find(name); cached != fullPathCache_.end()) {
        return cached->second;
    }
    for (const std::string& folder : searchPaths_) {
        const std::string candidate = folder + name;
        if (isFileExist(candidate)) {
            fullPathCache_.emplace(name, candidate);
            return candidate;
        }
    }
    return {};
}

std::optional<std::vector<std::uint8_t>> FileUtils::readBytes(const std::string& path)
{
    return readWhole<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> FileUtils::readText(const std::string& path)
{
    return readWhole<std::string>(path);
}

bool FileUtils::writeFile(const std::string& path, const void* data, std::size_t size)
{
    // Truncation happens on opening, so after a failed write the former content is gone. Parent
    // folders aren't created here.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        log("cannot open %s for writing: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    if (!writeAll(descriptor, data, size)) {
        // Logged before closing, because close may overwrite errno.
        log("cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::close(descriptor);
        return false;
    }
    // Some file systems report a failed write only on close, so success is claimed only after it.
    if (::close(descriptor) != 0) {
        log("cannot close %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::writeFile(const std::string& path, const std::string& text)
{
    return writeFile(path, text.data(), text.size());
}

bool FileUtils::isFileExist(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool FileUtils::createDirectories(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // create_directories also returns false when the folder was already there, so the result is
    // judged by whether the folder now exists.
    return isDirectoryExist(path);
}

// Refuses folders, and returns false when there was nothing to remove.
bool FileUtils::removeFile(const std::string& path)
{
    if (!isFileExist(path)) {
        return false;
    }
    return ::unlink(path.c_str()) == 0;
}

}  // namespace engine
