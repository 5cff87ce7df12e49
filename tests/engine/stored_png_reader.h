// Reads the samples a PNG file stores, with zlib and the format's own filter and interlace rules only, so
// that the engine's libpng-based decoder can be checked against a reader that shares none of its code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine_test {

struct StoredImage {
    int width = 0;
    int height = 0;
    // Straight-alpha RGBA, top row first: palettes looked up, grey replicated to three channels, samples
    // below 8 bits scaled to the full byte, 16-bit samples by their high byte, alpha 255 where the file
    // has none. No gamma or other colour chunk is applied.
    std::vector<std::uint8_t> rgba;
};

// Understands the chunks the basic images use (IHDR, PLTE, IDAT, IEND; others are skipped). Empty, with
// the reason in error, for anything it cannot read.
std::optional<StoredImage> readStoredPng(const std::vector<std::uint8_t>& file, std::string& error);

}  // namespace engine_test
