// One archive's extraction below a folder: its entries are staged within limits, then installed all
// together, or not at all.
#pragma once

#include "engine/zip_extraction.h"
#include "engine/zip_reader.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct ZipExtractionLimits {
    // Generous for a machine's pack; a hostile archive stops here instead of filling the disk.
    std::uint64_t maxTotalBytes = 256ull * 1024 * 1024;
    // Folder entries count too.
    std::uint64_t maxEntries = 10000;
};

// The entries are checked and their bytes written into a staging folder inside the target folder while
// the archive is read, so every failure an archive can cause (a cap, a damaged or lying entry, a full
// disk, a refused path) happens before the target folder changes. commit() then only makes folders and
// renames files into place; should one of those steps fail, the steps already taken are undone, so the
// target folder is left as it was. No step follows a link: every folder on an entry's path below the
// target folder must be a real folder. Used by one thread at a time.
class StagedZipExtraction {
public:
    // targetFolder must exist; the entries' target paths lie below it (ZipExtractionGuard::targetFor).
    explicit StagedZipExtraction(std::string targetFolder, ZipExtractionLimits limits = {});
    // Whatever is staged and not committed is removed.
    ~StagedZipExtraction();
    StagedZipExtraction(const StagedZipExtraction&) = delete;
    StagedZipExtraction& operator=(const StagedZipExtraction&) = delete;

    // A folder entry, made with every missing level at commit (mode 0777 before the process's file-creation
    // mask). Copied when recorded; with a log line, TooManyEntries beyond the entry limit, else
    // CannotCreateTarget: a link or a file stands where one of its folders goes, or the path is refused.
    EntryCopyResult addFolder(const std::string& targetPath);
    // A file entry: the reader's current entry is copied into the staging folder now, with every check of
    // copyCurrentEntry, and moved to targetPath at commit. Besides copyCurrentEntry's results: TooManyEntries,
    // TooManyBytes when its declared size would take the extraction past its byte limit (nothing is then
    // written), and CannotCreateTarget when a folder on its path is missing (and not added before), is a
    // link or a file, or when a link, a folder or anything but a regular file is at targetPath.
    EntryCopy addFile(ZipReader& reader, const std::string& targetPath);

    // Installs every staged entry in the order added. False (with a log line), and the target folder as it
    // was, when an add failed before or a step of the installation fails.
    bool commit();
    // The target path, as added, of the entry whose installation step made the last commit fail; empty when
    // no step failed.
    const std::string& failedTarget() const { return failedTarget_; }

private:
    struct Step {
        // Below the target folder, one folder or file name each.
        std::vector<std::string> components;
        // Empty for a folder; else the file's name in the staging folder.
        std::string stagedName;
        std::string targetPath;
    };
    struct Undo;

    bool countEntry();
    // The components of targetPath below the target folder; false (with a log line) when it does not lie
    // there or names the staging folder.
    bool componentsOf(const std::string& targetPath, std::vector<std::string>& components) const;
    // True when the first count components, each in turn, is a real folder or one this extraction makes.
    bool foldersOnTheWay(const std::vector<std::string>& components, std::size_t count) const;
    bool install(int targetDescriptor, const Step& step, std::vector<Undo>& undo);
    void undoAll(int targetDescriptor, std::vector<Undo>& undo);
    void removeStaging();

    std::string targetFolder_;
    ZipExtractionLimits limits_;
    std::string stagingName_;
    std::string stagingFolder_;
    int stagingDescriptor_ = -1;
    std::vector<Step> steps_;
    // Relative paths, joined with "/", of the folders the folder entries make.
    std::set<std::string> plannedFolders_;
    std::uint64_t entries_ = 0;
    std::uint64_t bytes_ = 0;
    std::string failedTarget_;
    bool failed_ = false;
    bool committed_ = false;
};

}  // namespace engine
