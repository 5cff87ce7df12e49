/*
 * Converts between RgbImage and PNG files through libpng's simplified API, in which a zeroed
 * png_image carries size, format and error message from call to call.
 */
#include "render_gl/png_file.h"

#include "engine/log.h"

#include <png.h>

#include <cstring>

namespace render_gl {

bool writePng(const RgbImage& image, const std::string& path)
{
    if (image.empty()) {
        engine::log("writePng: no picture to write to %s", path.c_str());
        return false;
    }
    png_image header;
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.format = PNG_FORMAT_RGB;
    // The zeros stand for no conversion to 8 bits, as the data already has them, and for rows
    // packed without padding, as RgbImage stores them.
    if (png_image_write_to_file(&header, path.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
        engine::log("writePng: %s cannot be written: %s", path.c_str(), header.message);
        return false;
    }
    return true;
}

std::optional<RgbImage> readPng(const std::string& path)
{
    png_image header;
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&header, path.c_str()) == 0) {
        engine::log("readPng: %s cannot be read: %s", path.c_str(), header.message);
        return std::nullopt;
    }
    // Set between the two read calls: libpng then converts palette, grey or 16-bit files to three
    // bytes per pixel, exactly what the buffer below holds.
    header.format = PNG_FORMAT_RGB;
    RgbImage image(static_cast<int>(header.width), static_cast<int>(header.height));
    // Any alpha is composited onto black, as the screen shows it.
    const png_color black{0, 0, 0};
    if (png_image_finish_read(&header, &black, image.pixels.data(), 0, nullptr) == 0) {
        engine::log("readPng: %s is broken: %s", path.c_str(), header.message);
        png_image_free(&header);
        return std::nullopt;
    }
    return image;
}

}  // namespace render_gl
