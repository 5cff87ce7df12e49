// Where a zip entry may be unpacked below a folder, and the checked copy of an entry's bytes to its file.
#pragma once

#include "engine/zip_reader.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Entry names longer than this are refused.
constexpr std::size_t maxZipEntryNameLength = 511;

class ZipExtractionGuard {
public:
    // targetFolder: where entries land. packageFileName: the downloaded archive itself, inside targetFolder.
    // settingsFolder: the settings store's folder, which no entry may touch. Built on the main thread,
    // then usable from the unpacking worker.
    ZipExtractionGuard(std::string targetFolder, std::string packageFileName, std::string settingsFolder);

    // The entry's path below the target folder, or empty (with a log line) when the name is refused:
    // empty, absolute, with a ".." component, a backslash or a NUL, longer than 511 bytes, naming the
    // package file or anything in the settings folder, or landing outside the target folder.
    std::optional<std::string> targetFor(std::string_view entryName) const;

private:
    std::string targetFolder_;
    std::string packageFile_;
    std::string settingsFolder_;
};

enum class EntryCopyResult {
    Copied,
    CannotOpenEntry,
    CannotCreateTarget,
    ReadFailed,
    WriteFailed,
    CloseFailed,
    ChecksumMismatch,
    CannotReplaceTarget,
    // Only from StagedZipExtraction, whose limits these are.
    TooManyEntries,
    TooManyBytes,
};

struct EntryCopy {
    EntryCopyResult result = EntryCopyResult::Copied;
    // The reader's code when the result is ReadFailed.
    int readerCode = 0;
};

// Copies the reader's current entry to a new regular file at targetPath, in 8192-byte chunks, checking
// every write and the close; the folder must exist already. The file gets fixed permissions, whatever the
// archive says; a link, pipe or folder at the target is refused, not followed or replaced. The bytes go to a
// uniquely named file beside the target first, renamed over it when complete: a failed copy, the CRC check
// included, leaves no new file behind and a file already at targetPath untouched. The folders on the way are
// trusted: an archive is unpacked through StagedZipExtraction, which checks them.
EntryCopy copyCurrentEntry(ZipReader& reader, const std::string& targetPath);

}  // namespace engine
