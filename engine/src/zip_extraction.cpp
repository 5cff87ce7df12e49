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
    // Only a regular file is ever replaced: never a link, a device, a pipe or a folder.
    struct stat existing {};
    if (::lstat(targetPath.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        reader.closeCurrentEntry();
        return {EntryCopyResult::CannotCreateTarget, 0};
    }
    // The bytes go to a new file beside the target, which takes the target's place only once they are
    // complete and checked: a damaged entry leaves an installed file as it was.
    // Its name is made unique, so that it can never be another entry of the same archive.
    std::string partialPath = targetPath + ".XXXXXX";
    const int descriptor = ::mkostemp(partialPath.data(), O_CLOEXEC);
    if (descriptor < 0) {
        reader.closeCurrentEntry();
        return {EntryCopyResult::CannotCreateTarget, 0};
    }
    EntryCopy outcome;
    if (::fchmod(descriptor, 0644) != 0) {
        outcome.result = EntryCopyResult::CannotCreateTarget;
    }
    char chunk[copyChunkSize];
    while (outcome.result == EntryCopyResult::Copied) {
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
    if (outcome.result == EntryCopyResult::Copied && ::rename(partialPath.c_str(), targetPath.c_str()) != 0) {
        outcome.result = EntryCopyResult::CannotReplaceTarget;
    }
    if (outcome.result != EntryCopyResult::Copied) {
        ::unlink(partialPath.c_str());
    }
    return outcome;
}

}  // namespace engine
