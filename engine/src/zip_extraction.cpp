#include "engine/zip_extraction.h"

#include "descriptor_io.h"
#include "engine/log.h"
#include "path_text.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::size_t copyChunkSize = 8192;

std::string normalized(const std::string& path)
{
    return std::filesystem::path(path).lexically_normal().string();
}

bool hasParentComponent(std::string_view name)
{
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// True when path is folder itself or lies below it; both lexically normal, folder ending in "/".
bool isWithin(const std::string& path, const std::string& folder)
{
    return path.rfind(folder, 0) == 0 || path + "/" == folder;
}

const char* refusal(std::string_view name)
{
    if (name.empty()) {
        return "empty name";
    }
    if (name.size() > maxZipEntryNameLength) {
        return "name longer than 511 bytes";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "NUL in the name";
    }
    if (name.find('\\') != std::string_view::npos) {
        return "backslash in the name";
    }
    if (name.front() == '/') {
        return "absolute name";
    }
    if (hasParentComponent(name)) {
        return "\"..\" in the name";
    }
    return nullptr;
}

}  // namespace

ZipExtractionGuard::ZipExtractionGuard(std::string targetFolder, std::string packageFileName,
                                       std::string settingsFolder)
    : targetFolder_(withTrailingSlash(normalized(withTrailingSlash(std::move(targetFolder))))),
      packageFile_(normalized(targetFolder_ + packageFileName)),
      settingsFolder_(withTrailingSlash(normalized(withTrailingSlash(std::move(settingsFolder)))))
{
}

std::optional<std::string> ZipExtractionGuard::targetFor(std::string_view entryName) const
{
    // The name is logged by its length only: it may hold any bytes.
    const char* why = refusal(entryName);
    std::string target;
    if (why == nullptr) {
        target = targetFolder_ + std::string(entryName);
        const std::string resolved = normalized(target);
        if (!isWithin(resolved, targetFolder_)) {
            why = "lands outside the target folder";
        } else if (resolved == packageFile_ || resolved == packageFile_ + "/") {
            why = "names the downloaded package";
        } else if (isWithin(resolved, settingsFolder_)) {
            why = "lands in the settings folder";
        }
    }
    if (why != nullptr) {
        const std::string printable(entryName.substr(0, std::min(entryName.size(), entryName.find('\0'))));
        log("zip entry refused (%s): %s", why, printable.c_str());
        return std::nullopt;
    }
    return target;
}

EntryCopy copyCurrentEntry(ZipReader& reader, const std::string& targetPath)
{
    if (!reader.openCurrentEntry()) {
        return {EntryCopyResult::CannotOpenEntry, 0};
    }
    // Only a regular file is written (and removed again on failure): never a link, a device or a pipe.
    const int descriptor =
        ::open(targetPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        reader.closeCurrentEntry();
        return {EntryCopyResult::CannotCreateTarget, 0};
    }
    EntryCopy outcome;
    char chunk[copyChunkSize];
    for (;;) {
        const int got = reader.readCurrentEntry(chunk, sizeof chunk);
        if (got < 0) {
            outcome = {EntryCopyResult::ReadFailed, got};
            break;
        }
        if (got == 0) {
            break;
        }
        if (!writeAll(descriptor, chunk, static_cast<std::size_t>(got))) {
            outcome.result = EntryCopyResult::WriteFailed;
            break;
        }
    }
    if (::close(descriptor) != 0 && outcome.result == EntryCopyResult::Copied) {
        outcome.result = EntryCopyResult::CloseFailed;
    }
    const bool checksumGood = reader.closeCurrentEntry();
    if (!checksumGood && outcome.result == EntryCopyResult::Copied) {
        outcome.result = EntryCopyResult::ChecksumMismatch;
    }
    if (outcome.result != EntryCopyResult::Copied) {
        ::unlink(targetPath.c_str());
    }
    return outcome;
}

}  // namespace engine
