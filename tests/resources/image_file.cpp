/*
 * Decodes PNG files and QVTX containers into the same form: four bytes per pixel, red, green, blue
 * and alpha, in rows without padding, which is the layout alphaAt relies on. readPicture chooses
 * the reader by file name. A reader that fails returns nothing and leaves the reason in error.
 */
#include "resources/image_file.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace resource_check {

bool DecodedImage::anyVisiblePixel() const {
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0) {
            return true;
        }
    }
    return false;
}

std::optional<DecodedImage> readPng(const std::string& path, std::string& error) {
    png_image image;
    // libpng's simplified API needs a zeroed struct with the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        return std::nullopt;
    }
    // Set after the header is read and before PNG_IMAGE_SIZE, which depends on it; libpng converts
    // other PNG formats to this one.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps.
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return decoded;
}

namespace {

// The lowest byte comes first: 0, 1, 0, 0 gives 256. Each byte is widened before shifting so that
// a high top byte cannot overflow a signed int.
std::uint32_t littleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Four bytes of tag, then flags, width and height at offsets 4, 8 and 12.
constexpr std::size_t kHeaderSize = 16;
constexpr std::uint32_t kMaxSide = 8192;

}  // namespace

std::optional<DecodedImage> readTextureContainer(const std::string& path, std::string& error) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // The length is tested first, so the header reads below stay within the data.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "QVTX", 4) != 0) {
        error = path + ": no QVTX header";
        return std::nullopt;
    }
    const std::uint32_t flags = littleEndian32(bytes.data() + 4);
    const std::uint32_t width = littleEndian32(bytes.data() + 8);
    const std::uint32_t height = littleEndian32(bytes.data() + 12);
    if (flags != 0) {
        error = path + ": flags " + std::to_string(flags) + ", expected 0 (not encrypted)";
        return std::nullopt;
    }
    // The limit also keeps the pixel size within zlib's 32-bit counter: 8192 x 8192 x 4 is
    // 268,435,456 bytes.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        error = path + ": implausible size " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    DecodedImage decoded;
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    decoded.rgba.resize(static_cast<std::size_t>(width) * height * 4);

    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK) {
        error = "zlib cannot start";
        return std::nullopt;
    }
    inflater.next_in = const_cast<unsigned char*>(bytes.data() + kHeaderSize);
    inflater.avail_in = static_cast<uInt>(bytes.size() - kHeaderSize);
    inflater.next_out = decoded.rgba.data();
    inflater.avail_out = static_cast<uInt>(decoded.rgba.size());
    const int status = inflate(&inflater, Z_FINISH);
    // The stream must be complete, fill the pixel buffer and leave no input over. A 2 x 2 picture
    // must inflate to exactly 16 bytes.
    const bool exact = status == Z_STREAM_END && inflater.avail_out == 0 && inflater.avail_in == 0;
    // Released before the result is tested, so both outcomes free zlib's state.
    inflateEnd(&inflater);
    if (!exact) {
        error = path + ": the zlib stream does not hold exactly width x height x 4 bytes";
        return std::nullopt;
    }
    return decoded;
}

std::optional<DecodedImage> readPicture(const std::string& path, std::string& error) {
    const std::string container = ".pvr.ccz";
    // The length test comes first because the subtraction would wrap around for a path shorter
    // than the suffix.
    if (path.size() >= container.size() && path.compare(path.size() - container.size(), container.size(), container) == 0) {
        return readTextureContainer(path, error);
    }
    return readPng(path, error);
}

}  // namespace resource_check
