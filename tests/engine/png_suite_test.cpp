/*
 * Decodes the PNG suite's basic and interlaced images with the engine and compares them byte by
 * byte with the result of a separate test-only reader. That reader returns straight alpha while
 * the engine premultiplies, so the reference pixels are premultiplied before the comparison. The
 * second test leaves the engine out and checks the reader against itself on both layouts, which
 * supports its role as the reference in the first.
 */
#include "engine/file_utils.h"
#include "engine/image_decoder.h"
#include "engine/stored_png_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every colour type and bit depth of the suite's basic images.
const char* const kinds[] = {"0g01", "0g02", "0g04", "0g08", "0g16", "2c08", "2c16", "3p01",
                             "3p02", "3p04", "3p08", "4a08", "4a16", "6a08", "6a16"};

// A file that cannot be read becomes an empty vector; the decoding test asserts on that, and the
// reference reader refuses it for want of a signature.
Bytes suiteFile(const std::string& name)
{
    const auto text = engine::FileUtils::readText(std::string(GAME_PNG_SUITE_DIR) + "/" + name);
    return text ? Bytes(text->begin(), text->end()) : Bytes{};
}

// The engine hands textures on with premultiplied alpha, rounded to the nearest value.
Bytes premultiplied(Bytes rgba)
{
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Adding 127 before the division rounds to nearest: 201 at alpha 128 gives 25728 /
            // 255, about 100.9, and the sum 25855 / 255 yields 101. The product is computed as
            // int, so it does not wrap at 255.
            rgba[i + channel] = static_cast<std::uint8_t>((rgba[i + channel] * rgba[i + 3] + 127) / 255);
        }
    }
    return rgba;
}

// Turns a byte index into a readable place: at width 32, byte 133 belongs to pixel 33, reported as
// (1, 1) channel 1. Sizes are compared only after the common part matches.
std::string firstDifference(const Bytes& got, const Bytes& expected, int width)
{
    for (std::size_t i = 0; i < got.size() && i < expected.size(); ++i) {
        if (got[i] != expected[i]) {
            const std::size_t pixel = i / 4;
            return "pixel (" + std::to_string(pixel % static_cast<std::size_t>(width)) + ", " +
                   std::to_string(pixel / static_cast<std::size_t>(width)) + ") channel " + std::to_string(i % 4) +
                   ": " + std::to_string(got[i]) + " instead of " + std::to_string(expected[i]);
        }
    }
    return got.size() == expected.size() ? "none" : "sizes differ";
}

// The basic images carry a gAMA chunk, the interlaced copies none; 16-bit ones of both kinds are here.
TEST(PngSuite, EveryBasicAndInterlacedImageDecodesToItsStoredValues)
{
    for (const char* kind : kinds) {
        for (const std::string prefix : {"basn", "ibasn"}) {
            const std::string name = prefix + kind + ".png";
            const Bytes file = suiteFile(name);
            ASSERT_FALSE(file.empty()) << name;
            std::string referenceError;
            const auto reference = engine_test::readStoredPng(file, referenceError);
            ASSERT_TRUE(reference.has_value()) << name << ": " << referenceError;

            std::string error;
            const auto decoded = engine::decodeImage(name, file, error);
            ASSERT_TRUE(decoded.has_value()) << name << ": " << error;
            EXPECT_EQ(decoded->width, 32) << name;
            EXPECT_EQ(decoded->height, 32) << name;
            // The reference reader applies no gamma and keeps the high byte of 16-bit samples, so
            // equality demands the same of the engine, with or without a gAMA chunk.
            const Bytes expected = premultiplied(reference->rgba);
            // Comparing inside EXPECT_TRUE keeps a failure from printing the byte vectors, 4096
            // bytes for each image; the first difference is enough.
            EXPECT_TRUE(decoded->pixels == expected)
                << name << ", first difference at " << firstDifference(decoded->pixels, expected, 32);
        }
    }
}

// The suite's interlaced images are its basic ones interlaced: the two must agree, whoever reads them.
TEST(PngSuite, AnInterlacedImageReadsLikeItsBasicTwin)
{
    for (const char* kind : kinds) {
        const std::string basic = std::string("basn") + kind + ".png";
        const std::string interlaced = std::string("ibasn") + kind + ".png";
        std::string error;
        const auto fromBasic = engine_test::readStoredPng(suiteFile(basic), error);
        const auto fromInterlaced = engine_test::readStoredPng(suiteFile(interlaced), error);
        ASSERT_TRUE(fromBasic.has_value() && fromInterlaced.has_value()) << kind << ": " << error;
        EXPECT_TRUE(fromBasic->rgba == fromInterlaced->rgba)
            << kind << ", first difference at " << firstDifference(fromInterlaced->rgba, fromBasic->rgba, 32);
    }
}

}  // namespace
