/*
 * Turns the bytes of an image file into RGBA pixels with premultiplied alpha. The ending of the
 * name picks the reader: the zlib container or PNG through libpng. Both readers work in the same
 * order: read the header, check the side limit, check that the compressed bytes could hold the
 * pixels, and only then allocate, decode and premultiply. A refusal at any step returns an empty
 * optional and leaves the reason in the error string.
 */
#include "engine/image_decoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// The container: "QVTX", then little-endian uint32 flags (bit 0: encrypted), width and height, then one
// zlib stream holding width * height RGBA pixels with straight alpha, top row first.
constexpr char containerMagic[4] = {'Q', 'V', 'T', 'X'};
constexpr std::size_t containerHeaderSize = 16;
constexpr std::uint32_t encryptedFlag = 1;

// Deflate turns one compressed byte into at most 1032 bytes, so a stream shorter than its output divided
// by this cannot be whole: such a file is refused before its pixels are allocated.
constexpr std::uint64_t maxInflationRatio = 1032;
constexpr std::size_t pngSignatureSize = 8;
// Bytes a chunk takes besides its data: four of length, four of type and four of CRC.
constexpr std::size_t pngChunkOverhead = 12;

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::uint32_t readLittleEndian32(const std::uint8_t* bytes)
{
    // Each byte is widened before its shift, so a top byte of 128 or more does not land in the
    // sign bit of an int. The bytes 0, 1, 0, 0 give 256.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool sizeAllowed(std::uint32_t width, std::uint32_t height, std::string& error)
{
    // Only the upper limit is tested here; a side of zero passes.
    if (width > static_cast<std::uint32_t>(maxImageSide) || height > static_cast<std::uint32_t>(maxImageSide)) {
        error = "image of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than allowed";
        return false;
    }
    return true;
}

std::uint32_t readBigEndian32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

bool compressedSizeCanHold(std::uint64_t compressed, std::uint64_t inflated, std::string& error)
{
    // 256 x 256 RGBA pixels are 262144 bytes: 254 compressed bytes reach at most 262128 and are
    // refused, 255 reach 263160 and pass.
    if (compressed * maxInflationRatio < inflated) {
        error = "damaged or truncated: " + std::to_string(compressed) + " compressed bytes cannot hold " +
                std::to_string(inflated) + " bytes of pixels";
        return false;
    }
    return true;
}

// The image data bytes present in a PNG whose header libpng has read: the IDAT chunks, cut at the end of
// the buffer.
std::uint64_t pngDataBytes(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t total = 0;
    std::uint64_t at = pngSignatureSize;
    // A chunk is looked at only if its length and type are both inside the buffer. The position is
    // 64 bits wide, so a huge declared length moves it past the end and stops the loop instead of
    // wrapping.
    while (at + 8 <= bytes.size()) {
        const std::uint64_t length = readBigEndian32(bytes.data() + at);
        const bool isData = std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0;
        if (isData) {
            // The declared length may run past the buffer, so only the bytes really there count.
            // The loop condition keeps this subtraction from going below zero.
            total += std::min<std::uint64_t>(length, bytes.size() - at - 8);
        }
        // The length covers the data alone. A 13 byte IHDR at offset 8 puts the next chunk at 8 +
        // 12 + 13 = 33.
        at += pngChunkOverhead + length;
    }
    return total;
}

// The smallest filtered image data a PNG of this header can have: every row a filter byte and its
// samples, without interlacing (which only adds bytes).
std::uint64_t pngMinimumRawBytes(const std::vector<std::uint8_t>& bytes, std::uint32_t width, std::uint32_t height)
{
    // IHDR is the first chunk: its bit depth and colour type follow the width and height.
    const std::uint64_t bitDepth = bytes[pngSignatureSize + 16];
    // libpng must have accepted the header before this runs, since the two bytes are read without
    // a size check.
    const std::uint8_t colorType = bytes[pngSignatureSize + 17];
    // RGB has three samples a pixel, grey with alpha two, RGBA four; grey and palette images have
    // one.
    const std::uint64_t channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    // Bits are rounded up to whole bytes for each row: 10 pixels of 1 bit give (10 + 7) / 8 = 2
    // bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * channels * bitDepth + 7) / 8;
    return static_cast<std::uint64_t>(height) * (1 + rowBytes);
}

void premultiply(std::vector<std::uint8_t>& pixels)
{
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Adding 127 rounds to the nearest value: 150 at alpha 100 gives 15127 / 255 = 59,
            // where plain division would give 58. The inner loop stops before the fourth byte, so
            // alpha keeps its value.
            pixels[i + channel] = static_cast<std::uint8_t>((pixels[i + channel] * alpha + 127) / 255);
        }
    }
}

std::optional<DecodedImage> decodePng(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    png_image image;
    // libpng expects the structure zeroed, with the version set, before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        error = std::string("not a readable PNG: ") + image.message;
        return std::nullopt;
    }
    // Only the header has been read at this point, so a refusal costs no pixel memory.
    if (!sizeAllowed(image.width, image.height, error) ||
        !compressedSizeCanHold(pngDataBytes(bytes), pngMinimumRawBytes(bytes, image.width, image.height), error)) {
        // A successful begin leaves libpng holding read state, which has to be freed when the read
        // is not finished.
        png_image_free(&image);
        return std::nullopt;
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes from it. libpng converts
    // palette, grey and 16 bit images to these four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first. No background is needed because
    // alpha is kept, and no colour map because the output is not indexed.
    if (png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr) == 0) {
        error = std::string("damaged PNG: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    premultiply(decoded.pixels);
    return decoded;
}

std::optional<DecodedImage> decodeContainer(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    // The size test guards the magic comparison and the three header reads below.
    if (bytes.size() < containerHeaderSize || std::memcmp(bytes.data(), containerMagic, 4) != 0) {
        error = "not a compressed texture container";
        return std::nullopt;
    }
    const std::uint32_t flags = readLittleEndian32(bytes.data() + 4);
    const std::uint32_t width = readLittleEndian32(bytes.data() + 8);
    const std::uint32_t height = readLittleEndian32(bytes.data() + 12);
    if ((flags & encryptedFlag) != 0) {
        error = "encrypted compressed texture container: not supported";
        return std::nullopt;
    }
    // This value is used only once sizeAllowed has accepted both sides, because the || below stops
    // at the first refusal.
    const std::uint64_t pixelBytes = static_cast<std::uint64_t>(width) * height * 4;
    if (!sizeAllowed(width, height, error) ||
        !compressedSizeCanHold(bytes.size() - containerHeaderSize, pixelBytes, error)) {
        return std::nullopt;
    }
    DecodedImage decoded;
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    decoded.pixels.resize(static_cast<std::size_t>(width) * height * 4);

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = "cannot start decompression";
        return std::nullopt;
    }
    // zlib's input pointer is not const, but inflate only reads through it.
    stream.next_in = const_cast<Bytef*>(bytes.data() + containerHeaderSize);
    stream.avail_in = static_cast<uInt>(bytes.size() - containerHeaderSize);
    stream.next_out = decoded.pixels.data();
    stream.avail_out = static_cast<uInt>(decoded.pixels.size());
    // Input and output are both supplied whole, so one call with Z_FINISH must do all the work.
    const int result = inflate(&stream, Z_FINISH);
    // Both halves are needed. A stream with too few pixels ends properly but leaves output space;
    // one with too many fills the output without reaching its end.
    const bool complete = result == Z_STREAM_END && stream.avail_out == 0;
    // Runs before the result is judged, so zlib's state is freed on failure as well.
    inflateEnd(&stream);
    if (!complete) {
        error = "compressed pixels are damaged or do not match " + std::to_string(width) + " x " +
                std::to_string(height);
        return std::nullopt;
    }
    premultiply(decoded.pixels);
    return decoded;
}

}  // namespace

std::optional<DecodedImage> decodeImage(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                        std::string& error)
{
    // The comparison is case sensitive, and every other name goes to libpng, which judges the
    // content and not the name.
    return endsWith(name, ".pvr.ccz") ? decodeContainer(bytes, error) : decodePng(bytes, error);
}

}  // namespace engine
