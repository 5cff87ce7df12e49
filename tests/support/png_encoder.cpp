/*
 * Runs libpng's simplified writer twice over the same pixels, first to measure the PNG, then to
 * fill a buffer of that size.
 */
#include "support/png_encoder.h"

#include <png.h>

#include <cstddef>
#include <cstring>

namespace testsupport {

std::vector<std::uint8_t> pngOf(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Widening before the multiplication keeps large pictures from overflowing int; 2 x 3 needs
    // exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only stores the needed byte count in size; stride 0 means tightly
    // packed rows.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) {
        return {};
    }
    std::vector<std::uint8_t> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        return {};
    }
    png.resize(size);
    return png;
}

}  // namespace testsupport
