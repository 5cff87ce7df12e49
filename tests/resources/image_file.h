// Decodes the stand-in pictures: PNG files and the "QVTX" texture container of ".pvr.ccz" names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace resource_check {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, top row first

    std::uint8_t alphaAt(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
    bool anyVisiblePixel() const;
};

// Nothing, with a reason in error, when the file is missing, truncated or not of that format.
std::optional<DecodedImage> readPng(const std::string& path, std::string& error);
std::optional<DecodedImage> readTextureContainer(const std::string& path, std::string& error);
// By name: ".pvr.ccz" files are containers, everything else PNG.
std::optional<DecodedImage> readPicture(const std::string& path, std::string& error);

}  // namespace resource_check
