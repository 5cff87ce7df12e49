#include "engine/zip_reader.h"

#include <unzip.h>

#include <algorithm>

namespace engine {

ZipReader::~ZipReader()
{
    close();
}

// Closes any earlier archive first, so one reader can serve several in turn.
bool ZipReader::open(const std::string& path)
{
    close();
    // Opening leaves the first entry current.
    archive_ = unzOpen64(path.c_str());
    return archive_ != nullptr;
}

void ZipReader::close()
{
    if (archive_ == nullptr) {
        return;
    }
    if (entryOpen_) {
        unzCloseCurrentFile(archive_);
        entryOpen_ = false;
    }
    unzClose(archive_);
    archive_ = nullptr;
}

bool ZipReader::getEntryCount(std::uint64_t& count) const
{
    unz_global_info64 global{};
    if (archive_ == nullptr || unzGetGlobalInfo64(archive_, &global) != UNZ_OK) {
        return false;
    }
    count = global.number_entry;
    return true;
}

bool ZipReader::getCurrentEntryInfo(char* nameBuffer, std::size_t bufferSize, ZipEntryInfo& info) const
{
    unz_file_info64 entry{};
    if (archive_ == nullptr ||
        unzGetCurrentFileInfo64(archive_, &entry, nameBuffer, static_cast<uLong>(bufferSize), nullptr, 0, nullptr,
                                0) != UNZ_OK) {
        return false;
    }
    // This is the full length stored in the archive. When it is not below bufferSize, the name was
    // cut or left without a terminating NUL.
    info.nameLength = entry.size_filename;
    info.compressedSize = entry.compressed_size;
    info.uncompressedSize = entry.uncompressed_size;
    return true;
}

bool ZipReader::openCurrentEntry()
{
    if (archive_ == nullptr || entryOpen_) {
        return false;
    }
    unz_file_info64 entry{};
    if (unzGetCurrentFileInfo64(archive_, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return false;
    }
    entryOpen_ = unzOpenCurrentFile(archive_) == UNZ_OK;
    entryBytesLeft_ = entry.uncompressed_size;
    return entryOpen_;
}

int ZipReader::readCurrentEntry(void* buffer, unsigned size)
{
    if (archive_ == nullptr || !entryOpen_) {
        return UNZ_PARAMERROR;
    }
    const auto allowed = static_cast<unsigned>(std::min<std::uint64_t>(size, entryBytesLeft_));
    if (allowed == 0) {
        return 0;
    }
    const int got = unzReadCurrentFile(archive_, buffer, allowed);
    if (got > 0) {
        entryBytesLeft_ -= static_cast<std::uint64_t>(got);
    }
    return got;
}

bool ZipReader::closeCurrentEntry()
{
    if (archive_ == nullptr || !entryOpen_) {
        return false;
    }
    entryOpen_ = false;
    // For an entry read to its end, minizip compares the checksum here, so false can mean damaged
    // data.
    return unzCloseCurrentFile(archive_) == UNZ_OK;
}

ZipReader::Next ZipReader::goToNextEntry()
{
    if (archive_ == nullptr) {
        return Next::Failed;
    }
    if (entryOpen_) {
        closeCurrentEntry();
    }
    const int result = unzGoToNextFile(archive_);
    if (result == UNZ_END_OF_LIST_OF_FILE) {
        return Next::EndOfArchive;
    }
    return result == UNZ_OK ? Next::Moved : Next::Failed;
}

}  // namespace engine
