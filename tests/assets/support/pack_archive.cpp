/*
 * Builds small zip files for tests and then edits them as raw bytes. An archive goes through
 * minizip under names without NULs, and the finished file is patched afterwards to hold the real
 * ones. The other edits likewise read the whole file, change bytes in place and write it back. No
 * edit alters the file's length, so the offsets stored in the archive stay valid.
 */
#include "assets/support/pack_archive.h"

#include "engine/file_utils.h"

#include <minizip/zip.h>

#include <cstring>

namespace assetstest {

namespace {

// minizip takes names as C strings: a NUL is written as this byte and put back afterwards.
constexpr char nulStandIn = '\x7f';

std::string withStandIns(std::string name)
{
    for (char& c : name) {
        if (c == '\0') {
            c = nulStandIn;
        }
    }
    return name;
}

bool putNulsBack(const std::string& path, const std::vector<PackEntry>& entries)
{
    auto bytes = engine::FileUtils::readText(path);
    if (!bytes) {
        return false;
    }
    for (const PackEntry& entry : entries) {
        if (entry.name.find('\0') == std::string::npos) {
            continue;
        }
        const std::string written = withStandIns(entry.name);
        // A name stands in the entry's local header and again in the central directory, so the
        // search goes on after the first hit. The replacement is as long as what it replaces,
        // which keeps the later positions right.
        for (auto at = bytes->find(written); at != std::string::npos; at = bytes->find(written, at + 1)) {
            bytes->replace(at, written.size(), entry.name);
        }
    }
    return engine::FileUtils::writeFile(path, *bytes);
}

}  // namespace

bool writePack(const std::string& path, const std::vector<PackEntry>& entries)
{
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (archive == nullptr) {
        return false;
    }
    bool ok = true;
    for (const PackEntry& entry : entries) {
        zip_fileinfo info{};
        const std::string name = withStandIns(entry.name);
        // Method 0 stores the content uncompressed, so a test can find a piece of it in the file.
        // After a failure the && skips the minizip calls of the remaining entries.
        ok = ok &&
             zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) == ZIP_OK &&
             zipWriteInFileInZip(archive, entry.content.data(), static_cast<unsigned>(entry.content.size())) == ZIP_OK &&
             zipCloseFileInZip(archive) == ZIP_OK;
    }
    // zipClose stands first so that the archive is closed even when an entry failed.
    ok = zipClose(archive, nullptr) == ZIP_OK && ok;
    return ok && putNulsBack(path, entries);
}

bool damageFirst(const std::string& path, const std::string& piece)
{
    auto bytes = engine::FileUtils::readText(path);
    if (!bytes) {
        return false;
    }
    const auto at = bytes->find(piece);
    if (at == std::string::npos) {
        return false;
    }
    (*bytes)[at] = static_cast<char>((*bytes)[at] ^ 0x5a);
    return engine::FileUtils::writeFile(path, *bytes);
}

bool declareSize(const std::string& path, const std::string& entryName, std::uint32_t size)
{
    // A central directory header: its signature, the uncompressed size at offset 24, the name at offset 46.
    constexpr std::size_t sizeOffset = 24;
    constexpr std::size_t nameOffset = 46;
    auto bytes = engine::FileUtils::readText(path);
    if (!bytes) {
        return false;
    }
    for (auto at = bytes->find("PK\x01\x02"); at != std::string::npos; at = bytes->find("PK\x01\x02", at + 1)) {
        if (bytes->compare(at + nameOffset, entryName.size(), entryName) == 0) {
            // The local header keeps the real size, so the two records then disagree.
            std::memcpy(bytes->data() + at + sizeOffset, &size, sizeof size);
            return engine::FileUtils::writeFile(path, *bytes);
        }
    }
    return false;
}

std::string patterned(std::size_t size, unsigned seed)
{
    std::string text(size, '\0');
    unsigned state = seed;
    for (char& c : text) {
        // Unsigned arithmetic wraps, so a seed gives the same bytes on each run. Seed 7 gives
        // state 3429651764, whose bits 16 to 23 make the first byte 0x6c.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return text;
}

}  // namespace assetstest
