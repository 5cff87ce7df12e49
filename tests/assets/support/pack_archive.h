// Writes asset-pack archives for the tests: any entry names (NUL bytes included), stored so that the bytes
// of an entry can be found and damaged in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetstest {

// A name ending in "/" is a folder entry.
struct PackEntry {
    std::string name;
    std::string content;
};

bool writePack(const std::string& path, const std::vector<PackEntry>& entries);
// Flips one byte of the file where the piece first occurs.
bool damageFirst(const std::string& path, const std::string& piece);
// Makes the archive's central directory declare this uncompressed size for the named entry.
bool declareSize(const std::string& path, const std::string& entryName, std::uint32_t size);
// Bytes that do not repeat, which no compression shrinks.
std::string patterned(std::size_t size, unsigned seed = 7);

}  // namespace assetstest
