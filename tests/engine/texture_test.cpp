/*
 * Checks the image decoder and the texture cache with images built in memory. pngOf and
 * containerOf pack the same straight-alpha pixels into two formats, and both must decode to the
 * same premultiplied result. TextureCacheTest writes such files to a bundled and an installed
 * folder, of which only the bundled one is searched at first, so a test can change what a name
 * resolves to. The asynchronous tests collect callbacks in AsyncCalls and run the posted work of
 * MainThreadQueue themselves, since a load that has to decode answers only there.
 */
#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/image_decoder.h"
#include "engine/main_thread_queue.h"
#include "engine/service_test_support.h"
#include "engine/texture_cache.h"
#include "support/png_encoder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

namespace {

using engine::FileUtils;
using engine::Texture;
using engine::TextureCache;
using Bytes = std::vector<std::uint8_t>;

// Straight-alpha RGBA of a 3 x 2 image and the premultiplied pixels the engine must make of it.
const Bytes straightPixels{255, 0, 0, 128, 200, 100, 50, 255, 10, 20, 30, 0,
                           0, 255, 0, 1, 255, 255, 255, 255, 90, 60, 30, 51};
// Each colour is multiplied by alpha / 255: 90, 60, 30 at alpha 51 become 18, 12, 6. Alpha 0
// clears the colour altogether, so 10, 20, 30 become zeros.
const Bytes premultipliedPixels{128, 0, 0, 128, 200, 100, 50, 255, 0, 0, 0, 0,
                                0, 1, 0, 1, 255, 255, 255, 255, 18, 12, 6, 51};

using testsupport::pngOf;

// Lowest byte first: 3 is written as 03 00 00 00.
void appendLittleEndian32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Sixteen bytes of header (magic, flags, width, height), then the pixels as one zlib stream. The
// size is not compared with rgba, which lets the tests build containers whose header and data
// disagree.
Bytes containerOf(std::uint32_t flags, std::uint32_t width, std::uint32_t height, const Bytes& rgba)
{
    Bytes out{'Q', 'V', 'T', 'X'};
    appendLittleEndian32(out, flags);
    appendLittleEndian32(out, width);
    appendLittleEndian32(out, height);
    // compressBound gives the worst case for the buffer; compress then sets size to the length
    // really used, and only that many bytes are appended.
    uLongf size = compressBound(static_cast<uLong>(rgba.size()));
    Bytes compressed(size);
    compress(compressed.data(), &size, rgba.data(), static_cast<uLong>(rgba.size()));
    out.insert(out.end(), compressed.begin(), compressed.begin() + static_cast<std::ptrdiff_t>(size));
    return out;
}

// Highest byte first, as PNG stores its lengths, sizes and checksums.
void appendBigEndian32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A PNG cut off early in its image data: a valid header for width x height RGBA, then the start of an
// IDAT chunk that announces many more bytes than follow.
Bytes truncatedPngOf(std::uint32_t width, std::uint32_t height, std::size_t dataBytesPresent)
{
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header{'I', 'H', 'D', 'R'};
    appendBigEndian32(header, width);
    appendBigEndian32(header, height);
    // 8 bits per sample, colour type 6 (RGBA), then the standard compression and filter methods
    // and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    // The length counts the 13 data bytes only, while the checksum covers the chunk type as well;
    // that is why header begins with IHDR.
    appendBigEndian32(out, 13);
    out.insert(out.end(), header.begin(), header.end());
    appendBigEndian32(out, static_cast<std::uint32_t>(crc32(0, header.data(), static_cast<uInt>(header.size()))));
    appendBigEndian32(out, 1u << 30);
    out.insert(out.end(), {'I', 'D', 'A', 'T', 0x78, 0x9c});
    // The two zlib header bytes already written count as data, so dataBytesPresent must be at
    // least 2: 4000 adds 3998 zeros. Neither a chunk checksum nor an IEND follows.
    out.resize(out.size() + dataBytesPresent - 2, 0);
    return out;
}

TEST(ImageDecoder, PngAndContainerGiveSizeAndPremultipliedPixels)
{
    for (const auto& [name, bytes] : {std::pair{std::string("a.png"), pngOf(3, 2, straightPixels)},
                                      std::pair{std::string("qv/gfx/a.pvr.ccz"), containerOf(0, 3, 2, straightPixels)}}) {
        std::string error;
        const auto image = engine::decodeImage(name, bytes, error);
        ASSERT_TRUE(image.has_value()) << name << ": " << error;
        EXPECT_EQ(image->width, 3) << name;
        EXPECT_EQ(image->height, 2) << name;
        EXPECT_EQ(image->pixels, premultipliedPixels) << name;
    }
}

// Deflate shrinks data at most about 1032 times, so these 4 MiB may take little more than 4 KB.
// Opaque white is its own premultiplied form, so the result can be compared with the input
// directly.
TEST(ImageDecoder, LargeImagesThatCompressWellStillDecode)
{
    // One colour compresses about as far as deflate goes: the size check must not refuse it.
    const Bytes solid(1024 * 1024 * 4, 255);
    for (const auto& [name, bytes] : {std::pair{std::string("solid.png"), pngOf(1024, 1024, solid)},
                                      std::pair{std::string("solid.pvr.ccz"), containerOf(0, 1024, 1024, solid)}}) {
        std::string error;
        const auto image = engine::decodeImage(name, bytes, error);
        ASSERT_TRUE(image.has_value()) << name << ": " << error;
        EXPECT_EQ(image->pixels, solid) << name;
    }
}

TEST(ImageDecoder, RefusesBadInputWithAReason)
{
    Bytes truncatedContainer = containerOf(0, 3, 2, straightPixels);
    // A zlib stream ends with a 4-byte checksum. Cutting just that off leaves the pixels complete
    // but the stream unfinished, which must still count as damaged.
    truncatedContainer.resize(truncatedContainer.size() - 4);
    Bytes truncatedPng = pngOf(3, 2, straightPixels);
    truncatedPng.resize(truncatedPng.size() / 2);
    // 24 bytes, more than the 16 that a 2 x 2 image needs. In the opposite case, 3 x 3 needs 36
    // bytes and straightPixels has only 24.
    const Bytes sixPixels(24, 7);
    const struct {
        const char* label;
        std::string name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"encrypted", "x.pvr.ccz", containerOf(1, 3, 2, straightPixels), "encrypted"},
        {"encrypted with other flags", "x.pvr.ccz", containerOf(0xff, 3, 2, straightPixels), "encrypted"},
        {"too few pixels", "x.pvr.ccz", containerOf(0, 3, 3, straightPixels), "damaged"},
        {"too many pixels", "x.pvr.ccz", containerOf(0, 2, 2, sixPixels), "damaged"},
        {"truncated stream", "x.pvr.ccz", truncatedContainer, "damaged"},
        {"wrong magic", "x.pvr.ccz", pngOf(3, 2, straightPixels), "not a compressed"},
        {"short header", "x.pvr.ccz", Bytes{'Q', 'V', 'T', 'X', 0}, "not a compressed"},
        {"huge container", "x.pvr.ccz", containerOf(0, 100000, 100000, sixPixels), "larger than allowed"},
        // A large image whose data is cut short is refused before its pixels are allocated.
        {"large container, little data", "x.pvr.ccz", containerOf(0, 8192, 8192, sixPixels), "cannot hold"},
        {"large png, little data", "x.png", truncatedPngOf(8192, 8192, 4000), "cannot hold"},
        {"container named png", "x.png", containerOf(0, 3, 2, straightPixels), "PNG"},
        {"truncated png", "x.png", truncatedPng, "PNG"},
        {"empty png", "x.png", Bytes{}, "PNG"},
    };
    // The name's ending chooses the format, not the content, so PNG bytes under a container name
    // and the reverse are both refused. The 8192 x 8192 cases need 268435456 bytes of pixels, for
    // which even the best compression takes about 260 KB, far more than they carry.
    for (const auto& testCase : cases) {
        std::string error;
        EXPECT_FALSE(engine::decodeImage(testCase.name, testCase.bytes, error).has_value()) << testCase.label;
        // The reason is compared too, so that a case refused by some other check than the one it
        // aims at fails here.
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << testCase.label << ": " << error;
    }
}

class TextureCacheTest : public ::testing::Test {
protected:
    // The installed a.png is 1 x 1 and the bundled one 3 x 2, so the width tells which was loaded.
    // The installed folder is not searched until a test adds it.
    void SetUp() override
    {
        engine::runResetHooks();
        engine::MainThreadQueue::clear();
        cache = TextureCache::getInstance();
        bundled = temp.path() + "res/";
        installed = temp.path() + "installed/";
        FileUtils::getInstance()->setResourceRoot(bundled);
        write(bundled + "qv/gfx/a.png", pngOf(3, 2, straightPixels));
        write(bundled + "qv/gfx/b.pvr.ccz", containerOf(0, 3, 2, straightPixels));
        write(bundled + "qv/gfx/broken.png", Bytes{1, 2, 3});
        write(installed + "qv/gfx/a.png", pngOf(1, 1, Bytes{1, 2, 3, 255}));
    }
    void TearDown() override { engine::runResetHooks(); }

    static void write(const std::string& path, const Bytes& bytes)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The folder is the
        // path up to its last slash.
        ASSERT_TRUE(FileUtils::createDirectories(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(FileUtils::writeFile(path, bytes.data(), bytes.size()));
    }

    service_test::TempFolder temp;
    TextureCache* cache = nullptr;
    std::string bundled;
    std::string installed;
};

TEST_F(TextureCacheTest, LoadsByNameKeyedByFullPath)
{
    Texture* png = cache->addImage("qv/gfx/a.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getKey(), bundled + "qv/gfx/a.png");
    EXPECT_EQ(png->getWidth(), 3);
    EXPECT_EQ(png->getPixels(), premultipliedPixels);
    // The bare name and the full path lead to the same key, so both return the texture already
    // loaded.
    EXPECT_EQ(cache->addImage("qv/gfx/a.png"), png);
    EXPECT_EQ(cache->addImage(bundled + "qv/gfx/a.png"), png);
    EXPECT_EQ(cache->getTextureForKey(bundled + "qv/gfx/a.png"), png);

    Texture* container = cache->addImage("qv/gfx/b.pvr.ccz");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getPixels(), premultipliedPixels);

    // A pack installed in front later brings a new texture, not the stale bundled one.
    FileUtils::getInstance()->addSearchPathFront(installed);
    // The name now resolves to the installed path, which is another key, so the cached bundled
    // texture does not match.
    Texture* fresh = cache->addImage("qv/gfx/a.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, png);
    EXPECT_EQ(fresh->getKey(), installed + "qv/gfx/a.png");
    EXPECT_EQ(fresh->getWidth(), 1);
}

TEST_F(TextureCacheTest, MissingOrUnreadableFileIsALoggedErrorAndNull)
{
    // A file that is absent, one that cannot be decoded, a folder and an empty name. Each gets its
    // own log capture, so exactly one line per failure is checked.
    for (const char* name : {"qv/gfx/missing.png", "qv/gfx/broken.png", "qv/gfx", ""}) {
        service_test::LogCapture log;
        EXPECT_EQ(cache->addImage(name), nullptr) << name;
        EXPECT_EQ(log.lines().size(), 1u) << name;
    }
    write(bundled + "qv/gfx/secret.pvr.ccz", containerOf(1, 3, 2, straightPixels));
    service_test::LogCapture log;
    EXPECT_EQ(cache->addImage("qv/gfx/secret.pvr.ccz"), nullptr);
    EXPECT_EQ(log.countContaining("encrypted"), 1);
}

TEST_F(TextureCacheTest, RemovalAndBlankRegistration)
{
    // A blank texture is stored under the name as given, without a path, and addImage finds it
    // there although no such file exists.
    Texture* blank = cache->addBlankTexture("frame.png", 4, 5);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getHeight(), 5);
    EXPECT_EQ(blank->getPixels(), Bytes(4 * 5 * 4, 0));
    EXPECT_EQ(cache->addImage("frame.png"), blank);

    Texture* png = cache->addImage("qv/gfx/a.png");
    // Keeps the texture alive past its removal. The count of 1 is then the test's own reference,
    // and because the memory stays in use, the reloaded texture cannot get the same address and
    // pass for the old one below.
    png->retain();
    cache->removeTexture(png);
    EXPECT_EQ(png->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey(bundled + "qv/gfx/a.png"), nullptr);
    EXPECT_NE(cache->addImage("qv/gfx/a.png"), png);
    png->release();

    cache->removeTextureForKey("frame.png");
    EXPECT_EQ(cache->getTextureForKey("frame.png"), nullptr);
    cache->addImage("qv/gfx/b.pvr.ccz");
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureForKey(bundled + "qv/gfx/b.pvr.ccz"), nullptr);
}

// The four words come back in the order they were given, and the reset hooks drop them.
TEST_F(TextureCacheTest, ArchiveKeyIsStoredUntilReset)
{
    cache->setTextureArchiveKey(0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u);
    EXPECT_EQ(cache->getTextureArchiveKey(), (std::array<std::uint32_t, 4>{0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u}));
    engine::runResetHooks();
    EXPECT_EQ(cache->getTextureArchiveKey(), (std::array<std::uint32_t, 4>{}));
}

// Entry i of textures belongs to entry i of calls. The callbacks point back to this object, so it
// has to live until they have run or can no longer come. The textures are plain pointers and are
// not retained.
struct AsyncCalls {
    std::vector<std::string> calls;
    std::vector<Texture*> textures;
    engine::TextureCache::AsyncCallback record(const std::string& label)
    {
        return [this, label](Texture* texture) {
            calls.push_back(label);
            textures.push_back(texture);
        };
    }
};

TEST_F(TextureCacheTest, AsyncCachedTextureAnswersInsideTheCall)
{
    Texture* png = cache->addImage("qv/gfx/a.png");
    AsyncCalls async;
    // The callback runs before addImageAsync returns, and nothing is left on the queue.
    cache->addImageAsync("qv/gfx/a.png", async.record("cached"));
    EXPECT_EQ(async.calls, std::vector<std::string>{"cached"});
    EXPECT_EQ(async.textures, std::vector<Texture*>{png});
    EXPECT_EQ(engine::MainThreadQueue::pendingCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOnceEachOnTheMainLoopSharingOneDecode)
{
    AsyncCalls async;
    cache->addImageAsync("qv/gfx/a.png", async.record("a1"));
    cache->addImageAsync("qv/gfx/b.pvr.ccz", async.record("b"));
    cache->addImageAsync("qv/gfx/a.png", async.record("a2"));
    cache->addImageAsync("qv/gfx/broken.png", async.record("broken"));
    cache->addImageAsync("qv/gfx/missing.png", async.record("missing"));
    cache->addImageAsync("qv/gfx/a.png", async.record("a3"));
    // Even the missing file is not reported inside the call; its failure comes through the queue
    // like the other answers.
    EXPECT_TRUE(async.calls.empty());

    ASSERT_TRUE(service_test::runPostedUntil([&] { return async.calls.size() >= 6; }));
    // Further rounds after the sixth answer would bring to light a callback that runs twice.
    for (int frame = 0; frame < 5; ++frame) {
        engine::MainThreadQueue::runPosted();
    }
    // Requests for one file wait together and are answered in the order they were made, so a2 and
    // a3 come before b, although b was requested before them.
    ASSERT_EQ(async.calls, (std::vector<std::string>{"a1", "a2", "a3", "b", "broken", "missing"}));
    Texture* a = cache->getTextureForKey(bundled + "qv/gfx/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(async.textures[0], a);
    EXPECT_EQ(async.textures[1], a);
    EXPECT_EQ(async.textures[2], a);
    // Only the cache holds the texture now; the three requests left no reference behind.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    ASSERT_NE(async.textures[3], nullptr);
    EXPECT_EQ(async.textures[3]->getPixels(), premultipliedPixels);
    EXPECT_EQ(async.textures[4], nullptr);
    EXPECT_EQ(async.textures[5], nullptr);
}

// The first request keeps the bundled path it resolved to, although the installed folder is put in
// front before any answer arrives.
TEST_F(TextureCacheTest, AsyncNameIsResolvedAtTheCall)
{
    AsyncCalls async;
    cache->addImageAsync("qv/gfx/a.png", async.record("bundled"));
    FileUtils::getInstance()->addSearchPathFront(installed);
    cache->addImageAsync("qv/gfx/a.png", async.record("installed"));
    ASSERT_TRUE(service_test::runPostedUntil([&] { return async.calls.size() >= 2; }));
    ASSERT_EQ(async.textures.size(), 2u);
    EXPECT_EQ(async.textures[0]->getKey(), bundled + "qv/gfx/a.png");
    EXPECT_EQ(async.textures[1]->getKey(), installed + "qv/gfx/a.png");
}

TEST_F(TextureCacheTest, CallbackMayEmptyTheCacheWhileOthersWait)
{
    AsyncCalls async;
    cache->addImageAsync("qv/gfx/a.png", [&](Texture* texture) {
        // Drops the cache's reference while the second request for the same file still waits. That
        // callback must nevertheless get a live texture, which reading its width confirms.
        cache->removeAllTextures();
        async.record("first")(texture);
    });
    cache->addImageAsync("qv/gfx/a.png", [&](Texture* texture) {
        async.record("second")(texture);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getWidth(), 3);
    });
    ASSERT_TRUE(service_test::runPostedUntil([&] { return async.calls.size() >= 2; }));
    // Answering the second request must not put the texture back into the emptied cache.
    EXPECT_EQ(cache->getTextureForKey(bundled + "qv/gfx/a.png"), nullptr);
}

TEST_F(TextureCacheTest, NoCallbackAfterTheEnd)
{
    AsyncCalls async;
    cache->addImageAsync("qv/gfx/a.png", async.record("before end"));
    cache->addImageAsync("qv/gfx/b.pvr.ccz", async.record("before end"));
    // Two loads are still unanswered when the end comes, and neither may call back. A request made
    // afterwards is refused with one log line and gets no callback either.
    engine::runEndHooks();
    service_test::LogCapture log;
    cache->addImageAsync("qv/gfx/a.png", async.record("after end"));
    // Gives results that a worker might still post ten chances to arrive.
    for (int frame = 0; frame < 10; ++frame) {
        engine::MainThreadQueue::runPosted();
    }
    EXPECT_TRUE(async.calls.empty());
    EXPECT_EQ(log.countContaining("after the end"), 1);
}

}  // namespace
