// The checks above are only as good as their readers: each reader must refuse a damaged file.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <fstream>

#include "resources/bitmap_font_file.h"
#include "resources/generated_set.h"
#include "resources/image_file.h"
#include "resources/mpeg_audio_file.h"
#include "resources/plist_document.h"

namespace resource_check {
namespace {

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is returned. A later call with the same name replaces the content, so each
// result has to be read before the next write.
std::string writeTemp(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A file that cannot be opened reads as an empty string, which the size assertions in the tests
// then catch.
std::string readBytes(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Puts the lowest byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0.
std::string littleEndian(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Builds a 16-byte header, the magic and three 4-byte numbers, followed by zlib-packed pixels. The
// pixel byte count is passed apart from width and height so that a case can make the two disagree.
std::string container(std::uint32_t flags, std::uint32_t width, std::uint32_t height, std::size_t pixelBytes) {
    std::string pixels(pixelBytes, '\x7f');
    // compressBound gives the worst-case size, so the buffer cannot be too small. compress then
    // overwrites size with the real length, and the resize drops the unused tail.
    uLongf size = compressBound(pixels.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(pixels.data()), pixels.size());
    packed.resize(size);
    return "QVTX" + littleEndian(flags) + littleEndian(width) + littleEndian(height) + packed;
}

TEST(ResourceReaders, TextureContainerAcceptsOnlyAWholeUnencryptedImage) {
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    // A 3 by 2 picture at 4 bytes a pixel needs 24 bytes. The pixel cases miss that by one byte
    // below and by one whole pixel above, and the header-only case keeps just the first 16 bytes.
    const Case cases[] = {
        {"whole", container(0, 3, 2, 3 * 2 * 4), true},
        {"encrypted flag", container(1, 3, 2, 3 * 2 * 4), false},
        {"too few pixels", container(0, 3, 2, 3 * 2 * 4 - 1), false},
        {"too many pixels", container(0, 3, 2, 3 * 2 * 4 + 4), false},
        {"wrong magic", "QVTY" + container(0, 3, 2, 24).substr(4), false},
        {"header only", container(0, 3, 2, 24).substr(0, 16), false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto image = readTextureContainer(writeTemp("texture.pvr.ccz", c.bytes), error);
        EXPECT_EQ(image.has_value(), c.accepted) << c.what << ": " << error;
        if (image) {
            EXPECT_EQ(image->width, 3);
            // Column 2, row 1 is the far corner of the 3 by 2 picture. Each pixel byte is 0x7f, so
            // the result does not depend on which channel holds the alpha.
            EXPECT_EQ(image->alphaAt(2, 1), 0x7f);
        }
    }
}

TEST(ResourceReaders, PngReaderRefusesACutFile) {
    // Uses the first listed image as a known good file, so the list must not be empty: front() on
    // an empty vector is undefined.
    const std::string whole = readBytes(generatedPath(listedResources().images.front().name));
    ASSERT_GT(whole.size(), 100U);
    std::string error;
    EXPECT_TRUE(readPng(writeTemp("whole.png", whole), error)) << error;
    // Half of the file still begins with a proper PNG signature, so the reader has to notice the
    // missing rest and not just a wrong start.
    EXPECT_FALSE(readPng(writeTemp("cut.png", whole.substr(0, whole.size() / 2)), error));
    EXPECT_FALSE(readPng(writeTemp("none.png", "not a picture"), error));
}

TEST(ResourceReaders, PlistReaderRefusesBrokenDocuments) {
    const std::string head = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">";
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    // The broken cases fail at different points of the parser. In "unclosed dict" the closing
    // plist tag turns up where a key is expected, in "key without value" the closing dict tag is
    // read as a value, and in "no plist" the very first tag is wrong.
    const Case cases[] = {
        {"nested", head + "<dict><key>a</key><dict><key>b</key><integer>2</integer></dict>"
                          "<key>c</key><array><true/><real>1.5</real></array><key>d</key><array/></dict></plist>", true},
        {"unclosed dict", head + "<dict><key>a</key><integer>1</integer></plist>", false},
        {"key without value", head + "<dict><key>a</key></dict></plist>", false},
        {"value without key", head + "<dict><string>x</string></dict></plist>", false},
        {"duplicate key", head + "<dict><key>a</key><true/><key>a</key><false/></dict></plist>", false},
        {"no plist", "<dict></dict>", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto document = parsePlist(c.text, error);
        EXPECT_EQ(document.has_value(), c.accepted) << c.what << ": " << error;
        // Only the nested case is accepted, so these lookups can rely on its keys. A further
        // accepted case would need the same a, b and c, or member() would return null here.
        if (document) {
            EXPECT_EQ(document->member("a")->member("b")->number(), 2);
            EXPECT_EQ(document->member("c")->items.size(), 2U);
        }
    }
    // The height is the last of the four numbers. The two texts below fail for different reasons:
    // three numbers instead of four, and a part that is not a number.
    EXPECT_EQ(parseRect("{{2,90},{60,24}}")->height, 24);
    EXPECT_FALSE(parseRect("{{2,90},{60}}"));
    EXPECT_FALSE(parsePair("{4,x}"));
}

TEST(ResourceReaders, FontReaderRefusesIncompleteRecords) {
    // The face name has a blank inside its quotes, so a reader that split the line at blanks alone
    // would not return "Some Face".
    const std::string head = "info face=\"Some Face\" size=20\ncommon lineHeight=24 base=19 scaleW=64 scaleH=64 pages=1\n"
                             "page id=0 file=\"f.png\"\nchars count=1\n";
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    // The first two broken char lines differ from the whole one in the fields that matter: one
    // lacks xadvance, the other has a word for its width.
    const Case cases[] = {
        {"whole", head + "char id=48 x=1 y=2 width=9 height=14 xoffset=0 yoffset=3 xadvance=11 page=0 chnl=15\n"
                         "kernings count=1\nkerning first=48 second=48 amount=-1\n", true},
        {"char without xadvance", head + "char id=48 x=1 y=2 width=9 height=14 xoffset=0 yoffset=3 page=0\n", false},
        {"char with text value", head + "char id=48 x=1 y=2 width=nine height=14 xoffset=0 yoffset=3 xadvance=1 page=0\n", false},
        {"no common", "info size=20\npage id=0 file=\"f.png\"\nchars count=0\n", false},
        {"unknown record", head + "glyph id=1\n", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto font = parseBitmapFont(c.text, error);
        EXPECT_EQ(font.has_value(), c.accepted) << c.what << ": " << error;
        if (font) {
            EXPECT_EQ(font->face, "Some Face");
            // Glyphs are looked up by character id, 48 being the digit 0. at() throws when the
            // entry is absent, which the test framework reports as a failure instead of reading a
            // wrong element.
            EXPECT_EQ(font->glyphs.at(48).xadvance, 11);
            EXPECT_EQ(font->kernings.at(0).amount, -1);
        }
    }
}

TEST(ResourceReaders, Mp3ReaderRefusesACutFile) {
    const std::string whole = readBytes(generatedPath(listedResources().sounds.front().name + ".mp3"));
    ASSERT_GT(whole.size(), 1000U);
    std::string error;
    EXPECT_TRUE(readMpegAudio(writeTemp("whole.mp3", whole), error)) << error;
    // With seven bytes gone the walk over the frames can no longer end exactly on the last byte,
    // although each earlier frame is still intact.
    EXPECT_FALSE(readMpegAudio(writeTemp("cut.mp3", whole.substr(0, whole.size() - 7)), error));
    // The first byte is R and not 0xFF, so the sync test refuses this text at byte 0.
    EXPECT_FALSE(readMpegAudio(writeTemp("wave.mp3", "RIFF....WAVEfmt "), error));
}

}  // namespace
}  // namespace resource_check
