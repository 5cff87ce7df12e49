#include "assets/AssetsManager.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/staged_zip_extraction.h"
#include "engine/zip_reader.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace vornalt::extension2 {

namespace {

// The kept file itself is broken: the next visit must download it again rather than fail on it each time.
void discardBrokenPackage(const std::string& path)
{
    engine::FileUtils::removeFile(path);
    engine::log("the downloaded package %s can not be unpacked and was removed", path.c_str());
}

// Logs the step's line for a file entry that could not be staged; true when the archive is at fault rather
// than the storage folder.
bool isArchiveFault(const engine::EntryCopy& copy, const std::string& name, const std::string& target)
{
    switch (copy.result) {
        case engine::EntryCopyResult::Copied: return false;
        case engine::EntryCopyResult::CannotOpenEntry:
            engine::log("can not open file %s", name.c_str());
            return true;
        case engine::EntryCopyResult::ReadFailed:
            engine::log("can not read zip file %s, error code is %d", name.c_str(), copy.readerCode);
            return true;
        case engine::EntryCopyResult::ChecksumMismatch:
            engine::log("the content of %s does not match its checksum", name.c_str());
            return true;
        // A pack past the unpack's caps is no more usable than a damaged one; the cap is logged already.
        case engine::EntryCopyResult::TooManyEntries:
        case engine::EntryCopyResult::TooManyBytes: return true;
        case engine::EntryCopyResult::CannotCreateTarget:
        case engine::EntryCopyResult::CannotReplaceTarget:
            engine::log("can not open destination file %s", target.c_str());
            return false;
        case engine::EntryCopyResult::WriteFailed:
        case engine::EntryCopyResult::CloseFailed:
            engine::log("can not write destination file %s", target.c_str());
            return false;
    }
    return false;
}

}  // namespace

bool AssetsManager::uncompress()
{
    const std::string outFileName = packageFilePath();
    engine::ZipReader reader;
    if (!reader.open(outFileName)) {
        engine::log("can not open downloaded zip file %s", outFileName.c_str());
        discardBrokenPackage(outFileName);
        return false;
    }
    std::uint64_t entryCount = 0;
    if (!reader.getEntryCount(entryCount)) {
        engine::log("can not read file global info of %s", outFileName.c_str());
        discardBrokenPackage(outFileName);
        return false;
    }
    // Nothing reaches the installed pack before the commit: an unpack that stops earlier leaves it as it was.
    engine::StagedZipExtraction staging(storagePath);
    const auto stopping = [this] {
        if (stopRequested) {
            engine::log("uncompressing stopped: the downloader is going away");
        }
        return stopRequested.load();
    };

    engine::log("start uncompressing");
    for (std::uint64_t index = 0; index < entryCount; ++index) {
        if (stopping()) {
            return false;
        }
        char nameBuffer[engine::maxZipEntryNameLength + 1];
        engine::ZipEntryInfo info;
        if (!reader.getCurrentEntryInfo(nameBuffer, sizeof nameBuffer, info)) {
            engine::log("can not read file info");
            discardBrokenPackage(outFileName);
            return false;
        }
        // A name that did not fit stays longer than the limit, so the guard refuses it.
        const std::string name(nameBuffer, std::min(info.nameLength, sizeof nameBuffer));
        const std::optional<std::string> target = unpackGuard->targetFor(name);
        if (!target) {
            return false;
        }
        if (name.back() == '/') {
            const engine::EntryCopyResult folder = staging.addFolder(*target);
            if (folder == engine::EntryCopyResult::TooManyEntries) {
                discardBrokenPackage(outFileName);
                return false;
            }
            if (folder != engine::EntryCopyResult::Copied) {
                engine::log("can not create directory %s", target->c_str());
                return false;
            }
        } else {
            const engine::EntryCopy copy = staging.addFile(reader, *target);
            if (copy.result != engine::EntryCopyResult::Copied) {
                if (isArchiveFault(copy, name, *target)) {
                    discardBrokenPackage(outFileName);
                }
                return false;
            }
        }
        if (index + 1 < entryCount && reader.goToNextEntry() != engine::ZipReader::Next::Moved) {
            engine::log("can not read next file");
            discardBrokenPackage(outFileName);
            return false;
        }
    }
    if (stopping()) {
        return false;
    }
    if (!staging.commit()) {
        // The step that failed while installing is reported as the unpack's own step would have been.
        const std::string& failed = staging.failedTarget();
        if (!failed.empty() && failed.back() == '/') {
            engine::log("can not create directory %s", failed.c_str());
        } else if (!failed.empty()) {
            engine::log("can not open destination file %s", failed.c_str());
        }
        return false;
    }
    engine::log("end uncompressing");
    return true;
}

bool AssetsManager::createDirectory(const char* path)
{
    std::string folder = path != nullptr ? path : "";
    return _createDirectory(folder);
}

bool AssetsManager::_createDirectory(std::string& path)
{
    // Pieces end after each separator; a last piece without one counts too.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t separator = path.find_first_of("/\\", start);
        const std::size_t end = separator == std::string::npos ? path.size() : separator + 1;
        if (separator == std::string::npos && pieces.empty()) {
            break;
        }
        pieces.push_back(path.substr(start, end - start));
        start = end;
    }
    std::string prefix;
    for (const std::string& piece : pieces) {
        prefix += piece;
        if (DIR* folder = ::opendir(prefix.c_str())) {
            ::closedir(folder);
            continue;
        }
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

}  // namespace vornalt::extension2
