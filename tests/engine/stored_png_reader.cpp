/*
 * Reads a PNG into straight 8-bit RGBA, keeping the stored values without applying gamma. It walks
 * the chunks to collect header, palette and image data, inflates the data to a size worked out
 * beforehand, then undoes the filter of each row and spreads its samples over the output. A plain
 * image counts as a single pass over everything, so it shares the whole path with interlaced ones.
 * On failure the result is empty and the error text says why.
 */
#include "engine/stored_png_reader.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace engine_test {

namespace {

// The zero width and height double as the sign that no IHDR was accepted.
struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    unsigned depth = 0;
    unsigned colorType = 0;
    bool interlaced = false;
};

// Where the pixels of one pass of the image lie: every xStep-th column from xStart, likewise for rows.
struct Pass {
    std::uint32_t xStart, yStart, xStep, yStep;
};

// The rows of this table are in stream order and must stay so. The first pass takes one pixel of
// each 8 by 8 block, the last one takes the odd rows in full, and together they cover each pixel
// once.
constexpr std::array<Pass, 7> adam7Passes{{
    {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
}};
constexpr Pass wholeImage{0, 0, 1, 1};

// Each shifted byte is widened to unsigned first; as an int, a top byte of 128 or more would shift
// into the sign bit.
std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Type 2 is RGB, 4 is grey with alpha and 6 is RGBA. Grey and palette images fall to the default
// with one sample per pixel.
unsigned channelsOf(unsigned colorType)
{
    switch (colorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// Rounds up: 32 columns from 4 in steps of 8 give (28 + 7) / 8 = 4, namely 4, 12, 20 and 28. The
// comparison keeps the unsigned subtraction from wrapping when the image ends before the pass
// starts.
std::uint32_t passSize(std::uint32_t full, std::uint32_t start, std::uint32_t step)
{
    return full > start ? (full - start + step - 1) / step : 0;
}

// Picks the neighbour closest to left + up - upLeft, with ties going to left, then up. Encoders
// use the same order, so changing it corrupts pixels. For left 10, up 20 and upLeft 15 the
// estimate is 15, and upLeft wins.
std::uint8_t paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return static_cast<std::uint8_t>(left);
    }
    return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes one row's filter in place; previous is the unfiltered row above in the same pass, or zeros.
bool unfilter(unsigned filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t length, std::size_t stride)
{
    // Runs from left to right because row[i - stride] must already be unfiltered when it serves as
    // the left neighbour.
    for (std::size_t i = 0; i < length; ++i) {
        const int left = i >= stride ? row[i - stride] : 0;
        const int up = previous[i];
        const int upLeft = i >= stride ? previous[i - stride] : 0;
        int predicted = 0;
        switch (filter) {
        case 0:
            break;
        case 1:
            predicted = left;
            break;
        case 2:
            predicted = up;
            break;
        case 3:
            // The sum is an int, so 200 and 100 average to 150 instead of wrapping first.
            predicted = (left + up) / 2;
            break;
        case 4:
            predicted = paeth(left, up, upLeft);
            break;
        default:
            return false;
        }
        // The cast wraps modulo 256 as the format requires: 250 plus a prediction of 10 gives 4.
        row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
    return true;
}

// Sample number index of an unfiltered row, as a byte: sub-byte samples scaled up, 16-bit ones cut to
// their high byte.
std::uint8_t sampleAt(const std::uint8_t* row, std::size_t index, unsigned depth, bool scaleToByte)
{
    if (depth == 16) {
        // PNG stores 16-bit samples with the high byte first.
        return row[index * 2];
    }
    if (depth == 8) {
        return row[index];
    }
    // Samples are packed from the top bit down: at depth 2, sample 5 starts at bit 10, so it is
    // read from byte 1 with a shift of 4. When scaled, a value of 2 becomes 2 * 255 / 3 = 170;
    // palette indices are passed through unscaled.
    const std::size_t bit = index * depth;
    const unsigned shift = 8 - depth - static_cast<unsigned>(bit % 8);
    const unsigned value = (row[bit / 8] >> shift) & ((1u << depth) - 1);
    return static_cast<std::uint8_t>(scaleToByte ? value * 255 / ((1u << depth) - 1) : value);
}

}  // namespace

std::optional<StoredImage> readStoredPng(const std::vector<std::uint8_t>& file, std::string& error)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) {
        error = "no PNG signature";
        return std::nullopt;
    }
    Header header;
    std::vector<std::uint8_t> palette;
    std::vector<std::uint8_t> compressed;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = bigEndian32(file.data() + at);
        // The loop condition guarantees at least 12 bytes after at, so the subtraction cannot
        // wrap, and a huge length is compared without being added to anything.
        if (length > file.size() - at - 12) {
            error = "chunk runs past the end";
            return std::nullopt;
        }
        const std::string type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        const std::uint8_t* data = file.data() + at + 8;
        if (type == "IHDR" && length == 13) {
            header = {bigEndian32(data), bigEndian32(data + 4), data[8], data[9], data[12] == 1};
        } else if (type == "PLTE") {
            palette.assign(data, data + length);
        } else if (type == "IDAT") {
            // Chunk borders may fall anywhere in the zlib stream, so the parts are joined before
            // inflating.
            compressed.insert(compressed.end(), data, data + length);
        }
        // The 12 bytes are the length, the type and the checksum around the data.
        at += 12 + length;
    }
    if (header.width == 0 || header.height == 0) {
        error = "no usable IHDR";
        return std::nullopt;
    }

    const unsigned channels = channelsOf(header.colorType);
    const std::size_t bitsPerPixel = std::size_t{channels} * header.depth;
    // Filters work on whole bytes, so the left neighbour is one pixel back but never less than a
    // byte: 8 for 16-bit RGBA, 1 for 1-bit grey.
    const std::size_t stride = bitsPerPixel >= 8 ? bitsPerPixel / 8 : 1;
    std::vector<Pass> passes(header.interlaced ? adam7Passes.begin() : &wholeImage,
                             header.interlaced ? adam7Passes.end() : &wholeImage + 1);
    // Each row carries one filter byte: 32 columns at 1 bit take 1 + 4 bytes, 160 for 32 rows. A
    // pass without columns has no filter bytes either, hence the check.
    std::size_t filteredSize = 0;
    for (const Pass& pass : passes) {
        const std::size_t columns = passSize(header.width, pass.xStart, pass.xStep);
        const std::size_t rows = passSize(header.height, pass.yStart, pass.yStep);
        if (columns > 0) {
            filteredSize += rows * (1 + (columns * bitsPerPixel + 7) / 8);
        }
    }
    std::vector<std::uint8_t> filtered(filteredSize);
    uLongf inflated = static_cast<uLongf>(filtered.size());
    // A stream that is too long makes uncompress fail, but a short one succeeds with a smaller
    // count, so the size is compared too.
    if (uncompress(filtered.data(), &inflated, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        inflated != filtered.size()) {
        error = "image data does not inflate to the size of the image";
        return std::nullopt;
    }

    StoredImage image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.rgba.assign(std::size_t{header.width} * header.height * 4, 0);
    std::size_t at = 0;
    for (const Pass& pass : passes) {
        const std::size_t columns = passSize(header.width, pass.xStart, pass.xStep);
        const std::size_t rows = passSize(header.height, pass.yStart, pass.yStep);
        // Has to skip the same passes as the size computation, or at would lose its place in the
        // data.
        if (columns == 0) {
            continue;
        }
        const std::size_t rowBytes = (columns * bitsPerPixel + 7) / 8;
        // Filters do not reach across passes, so each pass starts again with a row of zeros above
        // it.
        std::vector<std::uint8_t> previous(rowBytes, 0);
        for (std::size_t row = 0; row < rows; ++row) {
            const unsigned filter = filtered[at];
            std::uint8_t* samples = filtered.data() + at + 1;
            if (!unfilter(filter, samples, previous.data(), rowBytes, stride)) {
                error = "unknown filter " + std::to_string(filter);
                return std::nullopt;
            }
            // Copied after unfiltering, since the next row's filter refers to restored bytes.
            previous.assign(samples, samples + rowBytes);
            at += 1 + rowBytes;
            for (std::size_t column = 0; column < columns; ++column) {
                const std::size_t x = pass.xStart + column * pass.xStep;
                const std::size_t y = pass.yStart + row * pass.yStep;
                std::uint8_t* out = image.rgba.data() + (y * header.width + x) * 4;
                const auto sample = [&](unsigned channel, bool scale) {
                    return sampleAt(samples, column * channels + channel, header.depth, scale);
                };
                // Opaque unless the colour type has its own alpha, which overwrites this below.
                out[3] = 255;
                switch (header.colorType) {
                case 3: {
                    const std::size_t entry = sample(0, false) * std::size_t{3};
                    // Index 5 needs palette bytes 15 to 17. Without a PLTE chunk the palette is
                    // empty and the first index is refused.
                    if (entry + 3 > palette.size()) {
                        error = "palette index beyond the palette";
                        return std::nullopt;
                    }
                    std::memcpy(out, palette.data() + entry, 3);
                    break;
                }
                case 0:
                case 4:
                    out[0] = out[1] = out[2] = sample(0, true);
                    if (header.colorType == 4) {
                        out[3] = sample(1, true);
                    }
                    break;
                default:
                    // RGB writes three channels and keeps the opaque alpha; RGBA writes all four.
                    for (unsigned channel = 0; channel < channels; ++channel) {
                        out[channel] = sample(channel, true);
                    }
                    break;
                }
            }
        }
    }
    return image;
}

}  // namespace engine_test
