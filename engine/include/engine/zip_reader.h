// Reads a zip archive entry by entry: the names and sizes of its entries and their bytes in chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct ZipEntryInfo {
    // The true length of the name, also when it did not fit the caller's buffer.
    std::size_t nameLength = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
};

class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive with its first entry current. False when it is not a readable zip archive.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return archive_ != nullptr; }

    bool getEntryCount(std::uint64_t& count) const;

    // Copies the current entry's name into nameBuffer, at most bufferSize bytes; a terminator follows only
    // when the name is shorter than the buffer, so a longer name is cut and left unterminated.
    bool getCurrentEntryInfo(char* nameBuffer, std::size_t bufferSize, ZipEntryInfo& info) const;

    bool openCurrentEntry();
    // The number of bytes read, 0 at the end of the entry, negative (the reader's code) on error. An entry
    // never yields more than its declared uncompressed size: one that inflates past it ends there, and
    // its checksum then fails at the close.
    int readCurrentEntry(void* buffer, unsigned size);
    // The only place that detects a CRC mismatch: false for it or any other failure.
    bool closeCurrentEntry();

    enum class Next { Moved, EndOfArchive, Failed };
    Next goToNextEntry();

private:
    void* archive_ = nullptr;
    bool entryOpen_ = false;
    // What the open entry may still yield of its declared size.
    std::uint64_t entryBytesLeft_ = 0;
};

}  // namespace engine
