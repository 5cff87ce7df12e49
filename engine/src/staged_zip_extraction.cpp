#include "engine/staged_zip_extraction.h"

#include "engine/log.h"
#include "path_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* stagingPrefix = ".unpacking-";
// Folders of a pack are made as the pack's own folder maker always made them, before the process's mask.
constexpr mode_t folderMode = 0777;

std::string joined(const std::vector<std::string>& components, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        path += (i == 0 ? "" : "/") + components[i];
    }
    return path;
}

// Opens the folder named by the next component below from, never through a link.
int openBelow(int from, const std::string& component)
{
    return ::openat(from, component.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Closes a descriptor when it is one this walk opened, keeping errno for the failure being reported.
void closeOwned(int descriptor, int notOwned)
{
    const int reason = errno;
    if (descriptor >= 0 && descriptor != notOwned) {
        ::close(descriptor);
    }
    errno = reason;
}

}  // namespace

// One installation step taken, as it is undone: a folder made is removed; a file put in place is removed
// and the file it replaced, kept in the staging folder, goes back.
struct StagedZipExtraction::Undo {
    std::vector<std::string> components;
    bool folderMade = false;
    bool fileInstalled = false;
    std::string replacedFile;
};

StagedZipExtraction::StagedZipExtraction(std::string targetFolder, ZipExtractionLimits limits)
    : targetFolder_(withTrailingSlash(
          std::filesystem::path(withTrailingSlash(std::move(targetFolder))).lexically_normal().string())),
      limits_(limits)
{
    std::string pattern = targetFolder_ + stagingPrefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        log("zip extraction: cannot make a staging folder in %s (%s)", targetFolder_.c_str(), std::strerror(errno));
        failed_ = true;
        return;
    }
    stagingFolder_ = withTrailingSlash(pattern);
    stagingName_ = pattern.substr(targetFolder_.size());
    stagingDescriptor_ = ::open(stagingFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (stagingDescriptor_ < 0) {
        log("zip extraction: cannot open the staging folder %s (%s)", stagingFolder_.c_str(), std::strerror(errno));
        failed_ = true;
    }
}

StagedZipExtraction::~StagedZipExtraction()
{
    removeStaging();
}

void StagedZipExtraction::removeStaging()
{
    if (stagingDescriptor_ >= 0) {
        ::close(stagingDescriptor_);
        stagingDescriptor_ = -1;
    }
    if (!stagingFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(stagingFolder_, ignored);
        stagingFolder_.clear();
    }
}

bool StagedZipExtraction::countEntry()
{
    if (++entries_ > limits_.maxEntries) {
        log("zip extraction stopped: more than %llu entries", static_cast<unsigned long long>(limits_.maxEntries));
        failed_ = true;
        return false;
    }
    return true;
}

bool StagedZipExtraction::componentsOf(const std::string& targetPath, std::vector<std::string>& components) const
{
    components.clear();
    if (targetPath.rfind(targetFolder_, 0) != 0) {
        log("zip entry refused (not below the target folder): %s", targetPath.c_str());
        return false;
    }
    std::size_t start = targetFolder_.size();
    while (start <= targetPath.size()) {
        const std::size_t end = std::min(targetPath.find('/', start), targetPath.size());
        const std::string component = targetPath.substr(start, end - start);
        if (component == "..") {
            log("zip entry refused (\"..\" in the path): %s", targetPath.c_str());
            return false;
        }
        if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }
    if (!components.empty() && components.front() == stagingName_) {
        log("zip entry refused (names the staging folder): %s", targetPath.c_str());
        return false;
    }
    return true;
}

bool StagedZipExtraction::foldersOnTheWay(const std::vector<std::string>& components, std::size_t count) const
{
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string relative = joined(components, i);
        if (plannedFolders_.count(relative) != 0) {
            continue;
        }
        struct stat status {};
        if (::lstat((targetFolder_ + relative).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            return false;
        }
    }
    return true;
}

EntryCopyResult StagedZipExtraction::addFolder(const std::string& targetPath)
{
    std::vector<std::string> components;
    if (failed_ || !countEntry()) {
        failed_ = true;
        return entries_ > limits_.maxEntries ? EntryCopyResult::TooManyEntries : EntryCopyResult::CannotCreateTarget;
    }
    if (!componentsOf(targetPath, components)) {
        failed_ = true;
        return EntryCopyResult::CannotCreateTarget;
    }
    for (std::size_t i = 1; i <= components.size(); ++i) {
        const std::string relative = joined(components, i);
        if (plannedFolders_.count(relative) != 0) {
            continue;
        }
        struct stat status {};
        if (::lstat((targetFolder_ + relative).c_str(), &status) != 0) {
            plannedFolders_.insert(relative);
        } else if (!S_ISDIR(status.st_mode)) {
            log("zip entry refused (a link or a file is in the way): %s", targetPath.c_str());
            failed_ = true;
            return EntryCopyResult::CannotCreateTarget;
        }
    }
    steps_.push_back({std::move(components), {}, targetPath});
    return EntryCopyResult::Copied;
}

EntryCopy StagedZipExtraction::addFile(ZipReader& reader, const std::string& targetPath)
{
    std::vector<std::string> components;
    if (failed_ || !countEntry()) {
        failed_ = true;
        const bool overLimit = entries_ > limits_.maxEntries;
        return {overLimit ? EntryCopyResult::TooManyEntries : EntryCopyResult::CannotCreateTarget, 0};
    }
    failed_ = true;
    if (!componentsOf(targetPath, components) || components.empty()) {
        return {EntryCopyResult::CannotCreateTarget, 0};
    }
    if (!foldersOnTheWay(components, components.size() - 1)) {
        log("zip entry refused (a folder on its way is missing, a link or a file): %s", targetPath.c_str());
        return {EntryCopyResult::CannotCreateTarget, 0};
    }
    struct stat status {};
    if (plannedFolders_.count(joined(components, components.size())) != 0 ||
        (::lstat(targetPath.c_str(), &status) == 0 && !S_ISREG(status.st_mode))) {
        log("zip entry refused (something else than a file is in its place): %s", targetPath.c_str());
        return {EntryCopyResult::CannotCreateTarget, 0};
    }
    ZipEntryInfo info;
    if (!reader.getCurrentEntryInfo(nullptr, 0, info)) {
        return {EntryCopyResult::CannotOpenEntry, 0};
    }
    if (info.uncompressedSize > limits_.maxTotalBytes - bytes_) {
        log("zip extraction stopped: an entry of %llu bytes would take it past %llu bytes",
            static_cast<unsigned long long>(info.uncompressedSize),
            static_cast<unsigned long long>(limits_.maxTotalBytes));
        return {EntryCopyResult::TooManyBytes, 0};
    }
    const std::string stagedName = "new-" + std::to_string(steps_.size());
    const EntryCopy copy = copyCurrentEntry(reader, stagingFolder_ + stagedName);
    if (copy.result != EntryCopyResult::Copied) {
        return copy;
    }
    // The reader yields no more than the declared size, so this bounds what is on the disk.
    bytes_ += info.uncompressedSize;
    steps_.push_back({std::move(components), stagedName, targetPath});
    failed_ = false;
    return copy;
}

bool StagedZipExtraction::install(int targetDescriptor, const Step& step, std::vector<Undo>& undo)
{
    const bool isFolder = step.stagedName.empty();
    const std::size_t folders = isFolder ? step.components.size() : step.components.size() - 1;
    int folder = targetDescriptor;
    for (std::size_t i = 0; i < folders && folder >= 0; ++i) {
        const std::string& name = step.components[i];
        int next = openBelow(folder, name);
        if (next < 0 && errno == ENOENT && isFolder && ::mkdirat(folder, name.c_str(), folderMode) == 0) {
            const auto end = step.components.begin() + static_cast<std::ptrdiff_t>(i) + 1;
            undo.push_back({{step.components.begin(), end}, true, false, {}});
            next = openBelow(folder, name);
        }
        closeOwned(folder, targetDescriptor);
        folder = next;
    }
    if (folder < 0) {
        return false;
    }
    if (isFolder) {
        closeOwned(folder, targetDescriptor);
        return true;
    }
    const char* leaf = step.components.back().c_str();
    Undo installed{step.components, false, false, {}};
    struct stat status {};
    if (::fstatat(folder, leaf, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        installed.replacedFile = "old-" + std::to_string(undo.size());
        if (!S_ISREG(status.st_mode) ||
            ::renameat(folder, leaf, stagingDescriptor_, installed.replacedFile.c_str()) != 0) {
            closeOwned(folder, targetDescriptor);
            return false;
        }
    }
    undo.push_back(installed);
    const bool moved = ::renameat(stagingDescriptor_, step.stagedName.c_str(), folder, leaf) == 0;
    undo.back().fileInstalled = moved;
    closeOwned(folder, targetDescriptor);
    return moved;
}

void StagedZipExtraction::undoAll(int targetDescriptor, std::vector<Undo>& undo)
{
    for (auto step = undo.rbegin(); step != undo.rend(); ++step) {
        int folder = targetDescriptor;
        for (std::size_t i = 0; i + 1 < step->components.size() && folder >= 0; ++i) {
            const int next = openBelow(folder, step->components[i]);
            closeOwned(folder, targetDescriptor);
            folder = next;
        }
        if (folder < 0) {
            log("zip extraction: cannot undo the installation of %s",
                joined(step->components, step->components.size()).c_str());
            continue;
        }
        const char* leaf = step->components.back().c_str();
        if (step->folderMade) {
            ::unlinkat(folder, leaf, AT_REMOVEDIR);
        }
        if (step->fileInstalled) {
            ::unlinkat(folder, leaf, 0);
        }
        if (!step->replacedFile.empty()) {
            ::renameat(stagingDescriptor_, step->replacedFile.c_str(), folder, leaf);
        }
        closeOwned(folder, targetDescriptor);
    }
    undo.clear();
}

bool StagedZipExtraction::commit()
{
    if (failed_ || committed_) {
        log("zip extraction: nothing installed in %s, %s", targetFolder_.c_str(),
            committed_ ? "it was installed before" : "an entry failed");
        return false;
    }
    const int target = ::open(targetFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (target < 0) {
        log("zip extraction: cannot open %s (%s)", targetFolder_.c_str(), std::strerror(errno));
        return false;
    }
    std::vector<Undo> undo;
    for (const Step& step : steps_) {
        if (!install(target, step, undo)) {
            const std::string path = joined(step.components, step.components.size());
            log("zip extraction: cannot install %s (%s); the folder is left as it was", path.c_str(),
                std::strerror(errno));
            undoAll(target, undo);
            ::close(target);
            failed_ = true;
            failedTarget_ = step.targetPath;
            return false;
        }
    }
    ::close(target);
    committed_ = true;
    removeStaging();
    return true;
}

}  // namespace engine
