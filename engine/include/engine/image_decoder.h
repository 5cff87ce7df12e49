// Decodes image files (PNG, and the compressed texture container of ".pvr.ccz" names) to premultiplied RGBA.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    // RGBA, premultiplied alpha, top row first.
    std::vector<std::uint8_t> pixels;
};

// Images wider or higher than this are refused rather than allocated.
constexpr int maxImageSide = 8192;

// The format follows the name: a ".pvr.ccz" name is the container, any other name PNG. On failure the
// reason goes to error. Touches no shared state, so the texture loader thread may call it.
std::optional<DecodedImage> decodeImage(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                        std::string& error);

}  // namespace engine
