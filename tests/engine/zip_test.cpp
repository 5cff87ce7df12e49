/*
 * Builds small zip archives with minizip in a temporary folder and checks what reading, name
 * checking, copying and staged extraction make of them, with good, damaged and hostile input. The
 * first group of tests moves a reader through an archive by hand and copies single entries. The
 * second group runs the whole chain: the reader gives a name, the guard turns it into a path or
 * refuses it, the extraction stages the entry, and one commit at the end installs everything. Most
 * of these tests compare a snapshot of the target folder from before and after, so a
 * half-installed file or a forgotten staging file shows as a difference.
 */
#include "engine/file_utils.h"
#include "engine/service_test_support.h"
#include "engine/staged_zip_extraction.h"
#include "engine/zip_extraction.h"
#include "engine/zip_reader.h"

#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::EntryCopyResult;
using engine::FileUtils;
using engine::StagedZipExtraction;
using engine::ZipExtractionLimits;
using engine::ZipEntryInfo;
using engine::ZipExtractionGuard;
using engine::ZipReader;

// Input for writeArchive. A name that ends in a slash makes a folder entry and goes with empty
// content.
struct Entry {
    std::string name;
    std::string content;
    // When false the bytes are stored as they are, so a piece of the content can be found again in
    // the archive file.
    bool compressed = true;
    // A Unix st_mode in octal, file type bits included: 0100644 is a regular file with rw-r--r--,
    // 0104777 adds set-user-ID and every permission.
    unsigned long unixMode = 0100644;
};

// Returns true only when each entry was written and the archive was closed without error. An
// existing file at the path is replaced, which the tests that loop over several archives rely on.
bool writeArchive(const std::string& path, const std::vector<Entry>& entries)
{
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (archive == nullptr) {
        return false;
    }
    bool ok = true;
    for (const Entry& entry : entries) {
        zip_fileinfo info{};
        // The upper 16 bits of the external attributes carry the Unix mode, hence the shift.
        info.external_fa = entry.unixMode << 16;
        // The chain stops at the first step that fails, and since ok leads it, later entries are
        // skipped as well. Method 0 stores the data, Z_DEFLATED compresses it.
        ok = ok &&
             zipOpenNewFileInZip64(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   entry.compressed ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
             zipWriteInFileInZip(archive, entry.content.data(), static_cast<unsigned>(entry.content.size())) == ZIP_OK &&
             zipCloseFileInZip(archive) == ZIP_OK;
    }
    // zipClose stands left of the && so that it runs even after a failed entry: it writes the
    // central directory and frees the handle.
    return zipClose(archive, nullptr) == ZIP_OK && ok;
}

// Bytes that do not repeat, so compressed and stored data can be told apart and found in the archive.
std::string patterned(std::size_t size)
{
    std::string text(size, '\0');
    // The fixed start value gives the same bytes on each call, so a test can cut a slice out of
    // the text and look for it in the archive.
    unsigned state = 12345;
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after a few steps, the lowest one simply
        // alternates, so the byte is taken from bit 16 upwards.
        c = static_cast<char>(state >> 16);
    }
    return text;
}

// Gives each test a temporary folder of its own with one archive in it. gtest makes a new fixture
// object per test, so nothing carries over from one test to the next.
class ZipTest : public ::testing::Test {
protected:
    // File names are appended to temp.path() without a separator here and in the tests, so that
    // path has to end in a slash.
    std::string archivePath() const { return temp.path() + "pack.zip"; }

    // Flips one byte of the archive, found by a piece of the entry's content.
    void damage(const std::string& piece)
    {
        auto bytes = FileUtils::readText(archivePath());
        ASSERT_TRUE(bytes.has_value());
        // The piece has to stand in the archive byte for byte, which holds for stored entries and
        // for data that deflate cannot shrink. The XOR with a value other than zero is sure to
        // change the byte, so the damage is never a no-op.
        const auto at = bytes->find(piece);
        ASSERT_NE(at, std::string::npos);
        (*bytes)[at] = static_cast<char>((*bytes)[at] ^ 0x5a);
        ASSERT_TRUE(FileUtils::writeFile(archivePath(), *bytes));
    }

    service_test::TempFolder temp;
};

// Covers a folder entry, a compressed entry and a stored entry in one pass, using the call order
// the reader expects: info, open, read until nothing is left, close, next.
TEST_F(ZipTest, ReadsEntriesInOrderWithNamesSizesAndContent)
{
    const std::string big = patterned(20000);
    // The folder entry has no content, so its first read already returns 0.
    ASSERT_TRUE(writeArchive(archivePath(), {{"assets/", ""}, {"assets/a.txt", "hello"}, {"b.bin", big, false}}));

    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath()));
    std::uint64_t count = 0;
    ASSERT_TRUE(reader.getEntryCount(count));
    EXPECT_EQ(count, 3u);

    std::vector<std::pair<std::string, std::string>> seen;
    for (;;) {
        char name[512];
        ZipEntryInfo info;
        ASSERT_TRUE(reader.getCurrentEntryInfo(name, sizeof name, info));
        EXPECT_EQ(info.nameLength, std::strlen(name));
        ASSERT_TRUE(reader.openCurrentEntry());
        std::string content;
        char chunk[8192];
        int got = 0;
        // The 20000 bytes of b.bin do not fit the 8192-byte chunk, so they take at least three
        // reads. The loop also ends on a negative result, and the check after it tells a clean end
        // from a read error.
        while ((got = reader.readCurrentEntry(chunk, sizeof chunk)) > 0) {
            content.append(chunk, static_cast<std::size_t>(got));
        }
        EXPECT_EQ(got, 0);
        EXPECT_TRUE(reader.closeCurrentEntry());
        EXPECT_EQ(info.uncompressedSize, content.size());
        seen.emplace_back(name, content);
        // The end of the archive is a result of its own, apart from a failure, so a broken archive
        // cannot pass for a short one.
        const auto next = reader.goToNextEntry();
        if (next == ZipReader::Next::EndOfArchive) {
            break;
        }
        ASSERT_EQ(next, ZipReader::Next::Moved);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"assets/", ""}, {"assets/a.txt", "hello"},
                                                                      {"b.bin", big}}));
    reader.close();
    EXPECT_FALSE(reader.isOpen());
}

// A name that does not fit is cut to the buffer without a terminating zero, and only nameLength
// tells the caller so. Such a buffer must not be read as a C string.
TEST_F(ZipTest, LongNameIsReportedByLengthAndLeftUnterminated)
{
    const std::string longName = std::string(600, 'n');
    ASSERT_TRUE(writeArchive(archivePath(), {{longName, "x"}}));
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath()));

    // The '#' filling makes any byte the reader leaves unwritten visible. All 512 bytes turn into
    // 'n', so there is no zero at the end.
    std::vector<char> small(512, '#');
    ZipEntryInfo info;
    ASSERT_TRUE(reader.getCurrentEntryInfo(small.data(), small.size(), info));
    EXPECT_EQ(info.nameLength, 600u);
    EXPECT_EQ(std::string(small.begin(), small.end()), std::string(512, 'n'));

    // 600 characters plus the terminating zero need 601 bytes, so this buffer can be read as a C
    // string.
    std::vector<char> roomy(601, '#');
    ASSERT_TRUE(reader.getCurrentEntryInfo(roomy.data(), roomy.size(), info));
    EXPECT_EQ(std::string(roomy.data()), longName);

    const ZipExtractionGuard guard(temp.path(), "pack.zip", temp.path() + "settings/");
    service_test::LogCapture log;
    // The name goes in with its full length of 600, and the guard refuses it for passing 511
    // characters, the longest name that fits a 512-byte buffer with its terminator.
    EXPECT_EQ(guard.targetFor(std::string_view(roomy.data(), info.nameLength)), std::nullopt);
    EXPECT_EQ(log.countContaining("longer than 511"), 1);
}

TEST_F(ZipTest, NotAnArchiveDoesNotOpen)
{
    // The text starts with the signature of a local file header but has no central directory, so a
    // check of the first bytes alone would accept it.
    ASSERT_TRUE(FileUtils::writeFile(archivePath(), "PK\x03\x04 but not really a zip archive"));
    ZipReader reader;
    EXPECT_FALSE(reader.open(archivePath()));
    EXPECT_FALSE(reader.open(temp.path() + "absent.zip"));
    std::uint64_t count = 0;
    // After the failed opens the reader holds no archive, and each call has to report failure
    // instead of touching a missing handle.
    EXPECT_FALSE(reader.getEntryCount(count));
    EXPECT_FALSE(reader.openCurrentEntry());
    EXPECT_EQ(reader.goToNextEntry(), ZipReader::Next::Failed);
}

// Each refused name must log its reason exactly once. Where a name breaks two rules the table
// fixes which one is reported: "qv\..\x.png" counts as a backslash, and "qv/./../settings/x"
// counts as a ".." step and not as a settings path.
TEST(ZipExtractionGuard, RefusesHostileNames)
{
    const ZipExtractionGuard guard("/data/app/files/", "assets.tmp.zip", "/data/app/files/settings/");
    using namespace std::string_literals;
    // The s suffix on the NUL case matters: without it the string would end at the embedded zero
    // and the guard would be given the harmless "qv/x.png". The 512-character name is the shortest
    // one that is too long.
    const std::vector<std::pair<std::string, std::string>> refused{
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {"../outside.txt", "\"..\""},
        {"qv/../../outside.txt", "\"..\""},
        {"qv/..", "\"..\""},
        {"qv\\..\\x.png", "backslash"},
        {"qv\\x.png", "backslash"},
        {"qv/x.png\0.txt"s, "NUL"},
        {std::string(512, 'a'), "longer than 511"},
        {"assets.tmp.zip", "package"},
        {"./assets.tmp.zip", "package"},
        {"settings", "settings"},
        {"settings/", "settings"},
        {"settings/settings.txt", "settings"},
        {"qv/./../settings/x", "\"..\""},
        {"./settings/settings.txt", "settings"},
    };
    // The capture is made anew for each name, so a count of 1 cannot come from an earlier one.
    for (const auto& [name, reason] : refused) {
        service_test::LogCapture log;
        EXPECT_EQ(guard.targetFor(name), std::nullopt) << name;
        EXPECT_EQ(log.countContaining(reason), 1) << name;
    }

    // Near misses that must pass: 511 characters is the longest allowed length, "settings" below
    // another folder is an ordinary name, dots inside a longer name are no parent step, and the
    // package name counts only as a whole. A folder keeps its trailing slash in the result, which
    // extract() uses to tell folders from files.
    const std::vector<std::pair<std::string, std::string>> accepted{
        {"qv/gfx/a.png", "/data/app/files/qv/gfx/a.png"},
        {"qv/gfx/", "/data/app/files/qv/gfx/"},
        {std::string(511, 'a'), "/data/app/files/" + std::string(511, 'a')},
        {"ass-qv-3/settings/x", "/data/app/files/ass-qv-3/settings/x"},
        {"..hidden/x..y", "/data/app/files/..hidden/x..y"},
        {"assets.tmp.zip.txt", "/data/app/files/assets.tmp.zip.txt"},
    };
    for (const auto& [name, target] : accepted) {
        EXPECT_EQ(guard.targetFor(name), target) << name;
    }
}

TEST_F(ZipTest, CopiesAnEntryWithFixedPermissions)
{
    // The archive asks for set-user-ID and execute rights for everyone, none of which may reach
    // the installed file.
    ASSERT_TRUE(writeArchive(archivePath(), {{"run.sh", "#!/bin/sh\n", true, 0104777}}));
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath()));
    const std::string target = temp.path() + "run.sh";
    EXPECT_EQ(engine::copyCurrentEntry(reader, target).result, EntryCopyResult::Copied);
    EXPECT_EQ(FileUtils::readText(target), "#!/bin/sh\n");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The mask 07111 covers the set-user-ID, set-group-ID and sticky bits and the three execute
    // bits.
    EXPECT_EQ(status.st_mode & 07111, 0u);
}

// Runs once with stored and once with compressed data, since damage shows up differently: a stored
// entry still reads to its end and only its checksum is wrong, while a deflate stream may also
// fail to inflate.
TEST_F(ZipTest, DamagedEntryIsReportedAndNotInstalled)
{
    const std::string stored = patterned(30000);
    // The long run of 'z' shrinks to very little. The 100 patterned bytes after it cannot be
    // shrunk and keep the stream long enough for the damage to land inside it.
    const std::string deflated = std::string(30000, 'z') + patterned(100);
    for (const bool compressed : {false, true}) {
        ASSERT_TRUE(writeArchive(archivePath(), {{"data.bin", compressed ? deflated : stored, compressed}}));
        if (compressed) {
            // Deep inside the deflate stream: past its header, in the data itself.
            auto bytes = FileUtils::readText(archivePath());
            ASSERT_TRUE(bytes.has_value());
            // The first match is the name in the local file header. Adding its 8 characters gets
            // past the name, and 40 more lead into the compressed data that follows.
            const auto at = bytes->find("data.bin") + 8 + 40;
            (*bytes)[at] = static_cast<char>((*bytes)[at] ^ 0x5a);
            ASSERT_TRUE(FileUtils::writeFile(archivePath(), *bytes));
        } else {
            damage(stored.substr(15000, 16));
        }
        ZipReader reader;
        ASSERT_TRUE(reader.open(archivePath()));
        const std::string target = temp.path() + "data.bin";
        const auto copy = engine::copyCurrentEntry(reader, target);
        // For the compressed entry only failure is required, because the flipped byte may break
        // the stream or merely change what it yields.
        EXPECT_NE(copy.result, EntryCopyResult::Copied) << compressed;
        if (!compressed) {
            EXPECT_EQ(copy.result, EntryCopyResult::ChecksumMismatch);
        }
        EXPECT_FALSE(FileUtils::isFileExist(target)) << compressed;
    }
}

TEST_F(ZipTest, FailedWriteIsReportedAndLeavesNoFile)
{
    const std::string content = patterned(30000);
    ASSERT_TRUE(writeArchive(archivePath(), {{"data.bin", content}}));
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath()));
    const std::string target = temp.path() + "data.bin";

    // A file size limit makes the write fail part way, as a full disk would.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write returns an error, which is the path under test.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered. A process without privileges could not raise the hard limit
    // again afterwards. 10000 bytes is less than the 30000 of the entry, so the write fails after
    // a part has gone through.
    small.rlim_cur = 10000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so it is lifted right after the copy and the result
    // is judged only then. An assertion in between could return with the limit still set.
    const auto copy = engine::copyCurrentEntry(reader, target);
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The handler comes back after the limit is lifted, so no write can meet the small limit with
    // the default action in place.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(copy.result, EntryCopyResult::WriteFailed);
    EXPECT_FALSE(FileUtils::isFileExist(target));
}

// A failed copy must leave the old file as it was, and neither a failed nor a good copy may leave
// a helper file next to it.
TEST_F(ZipTest, AnInstalledFileIsReplacedOnlyByAGoodCopy)
{
    const std::string installed = temp.path() + "data.bin";
    const std::string content = patterned(30000);
    // Compares the complete set of names in the folder, so a left-over temporary file under
    // whatever name makes it false. The expected set is taken by value because the archive's own
    // name is added to it.
    const auto folderHoldsOnly = [this](std::set<std::string> expected) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            names.insert(entry.path().filename().string());
        }
        expected.insert("pack.zip");
        return names == expected;
    };
    ASSERT_TRUE(writeArchive(archivePath(), {{"data.bin", content}}));
    // The entry is written as compressed, yet deflate keeps data it cannot shrink in stored
    // blocks, so the slice is found in the archive as it is.
    damage(content.substr(15000, 16));
    ZipReader damaged;
    ASSERT_TRUE(damaged.open(archivePath()));
    // The old content differs from the archive's in both text and length, so a partial overwrite
    // would be noticed.
    ASSERT_TRUE(FileUtils::writeFile(installed, "installed"));
    EXPECT_EQ(engine::copyCurrentEntry(damaged, installed).result, EntryCopyResult::ChecksumMismatch);
    EXPECT_EQ(FileUtils::readText(installed), "installed");
    EXPECT_TRUE(folderHoldsOnly({"data.bin"}));

    ASSERT_TRUE(writeArchive(archivePath(), {{"data.bin", content}}));
    // The first reader was opened on the damaged bytes, so the rewritten archive gets a reader of
    // its own.
    ZipReader good;
    ASSERT_TRUE(good.open(archivePath()));
    EXPECT_EQ(engine::copyCurrentEntry(good, installed).result, EntryCopyResult::Copied);
    EXPECT_EQ(FileUtils::readText(installed), content);
    EXPECT_TRUE(folderHoldsOnly({"data.bin"}));
}

TEST_F(ZipTest, TargetThatCannotBeCreatedIsReported)
{
    ASSERT_TRUE(writeArchive(archivePath(), {{"a/b.txt", "b"}, {"link.txt", "new"}}));
    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath()));
    // The entry's folder is not there yet: no folder is made on the side.
    EXPECT_EQ(engine::copyCurrentEntry(reader, temp.path() + "a/b.txt").result, EntryCopyResult::CannotCreateTarget);
    EXPECT_FALSE(FileUtils::isDirectoryExist(temp.path() + "a"));

    // From here on the reader stays on link.txt. The entry is copied to two different targets,
    // which works because the target path is passed in and need not match the entry's name.
    ASSERT_EQ(reader.goToNextEntry(), ZipReader::Next::Moved);
    const std::string victim = temp.path() + "victim.txt";
    ASSERT_TRUE(FileUtils::writeFile(victim, "keep"));
    // The link must be neither followed, which would overwrite the victim, nor taken as a valid
    // target.
    ASSERT_EQ(::symlink(victim.c_str(), (temp.path() + "link.txt").c_str()), 0);
    EXPECT_EQ(engine::copyCurrentEntry(reader, temp.path() + "link.txt").result, EntryCopyResult::CannotCreateTarget);
    EXPECT_EQ(FileUtils::readText(victim), "keep");

    // A pipe in the entry's place neither blocks the copy nor is removed by it.
    const std::string pipe = temp.path() + "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(engine::copyCurrentEntry(reader, pipe).result, EntryCopyResult::CannotCreateTarget);
    struct stat status {};
    // lstat looks at the path itself, so this shows that the pipe is still there and was not
    // swapped for a regular file.
    ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// What a folder holds, links not followed: each path below it with its kind and content or link target.
std::map<std::string, std::string> contentsOf(const std::string& folder)
{
    // The map sorts by path, so two snapshots compare equal whatever order the file system lists
    // its entries in.
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = entry.path().lexically_relative(folder).string();
        // The link test has to come first: is_directory follows links and would report a linked
        // folder as a plain one.
        if (entry.is_symlink()) {
            found[relative] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            found[relative] = "folder";
        } else {
            found[relative] = "file " + FileUtils::readText(entry.path().string()).value_or("<unreadable>");
        }
    }
    return found;
}

// Unpacks into files/ inside the temporary folder. The archive and the folders that links point to
// lie outside it, so snapshots of the target hold only what was installed there.
class StagedExtractionTest : public ZipTest {
protected:
    void SetUp() override { ASSERT_TRUE(FileUtils::createDirectories(target())); }

    std::string target() const { return temp.path() + "files/"; }

    // Unpacks the archive as the asset-pack loader does: entry by entry in archive order, stopping at the
    // first failure, and installs it when every entry was staged. The last entry's result is kept, and the
    // entry named by a failed installation.
    bool extract(const ZipExtractionLimits& limits = {},
                 const std::function<void(StagedZipExtraction&)>& beforeCommit = nullptr)
    {
        ZipReader reader;
        if (!reader.open(archivePath())) {
            return false;
        }
        // The guard is given the target folder, the package name it must not overwrite and the
        // settings folder it must keep out of.
        const ZipExtractionGuard guard(target(), "assets.tmp.zip", target() + "settings/");
        // An early return below destroys this object without a commit. The tests then expect the
        // target folder to be unchanged, staging files included.
        StagedZipExtraction extraction(target(), limits);
        for (;;) {
            char name[512];
            ZipEntryInfo info;
            if (!reader.getCurrentEntryInfo(name, sizeof name, info)) {
                return false;
            }
            const auto path = guard.targetFor(std::string_view(name, info.nameLength));
            // A refused name returns before lastCopy is touched, so lastCopy still holds the
            // result of the entry before it.
            if (!path) {
                return false;
            }
            // The guard keeps the trailing slash of a folder name, and that slash alone decides
            // between the two calls.
            lastCopy = path->back() == '/' ? extraction.addFolder(*path) : extraction.addFile(reader, *path).result;
            if (lastCopy != EntryCopyResult::Copied) {
                return false;
            }
            const auto next = reader.goToNextEntry();
            if (next == ZipReader::Next::EndOfArchive) {
                break;
            }
            if (next == ZipReader::Next::Failed) {
                return false;
            }
        }
        // At this point every entry is staged and none is installed. The tests use the gap to
        // change the target folder under the extraction.
        if (beforeCommit) {
            beforeCommit(extraction);
        }
        const bool committed = extraction.commit();
        // Read after commit() and before the extraction goes out of scope. A run that stops
        // earlier does not get here and leaves the previous value in place.
        failedTarget = extraction.failedTarget();
        return committed;
    }

    // Files already installed by an earlier pack, one of them replaced by every archive below.
    void installEarlierPack()
    {
        ASSERT_TRUE(FileUtils::createDirectories(target() + "qv/gfx"));
        ASSERT_TRUE(FileUtils::writeFile(target() + "qv/gfx/a.png", "earlier a"));
        ASSERT_TRUE(FileUtils::writeFile(target() + "keep.txt", "earlier keep"));
    }

    // Lives as long as the fixture, so a test that calls extract() in a loop sets it back to
    // Copied before each run.
    EntryCopyResult lastCopy = EntryCopyResult::Copied;
    std::string failedTarget;
};

// Adds to folders that already exist, replaces one file and keeps keep.txt, which the archive does
// not mention. The comparison is of the whole tree, so left-over staging files or backups would
// fail it.
TEST_F(StagedExtractionTest, AnArchiveIsInstalledWholeAndLeavesNothingBeside)
{
    installEarlierPack();
    ASSERT_TRUE(writeArchive(archivePath(), {{"qv/", ""}, {"qv/gfx/", ""}, {"qv/gfx/a.png", "new a"},
                                             {"qv/snd/", ""}, {"qv/snd/b.ogg", "new b"}, {"c.txt", "new c"}}));
    ASSERT_TRUE(extract());
    EXPECT_EQ(contentsOf(target()), (std::map<std::string, std::string>{{"qv", "folder"},
                                                                        {"qv/gfx", "folder"},
                                                                        {"qv/gfx/a.png", "file new a"},
                                                                        {"qv/snd", "folder"},
                                                                        {"qv/snd/b.ogg", "file new b"},
                                                                        {"c.txt", "file new c"},
                                                                        {"keep.txt", "file earlier keep"}}));
}

TEST_F(StagedExtractionTest, TheLimitsAreGenerousByDefault)
{
    const ZipExtractionLimits limits;
    EXPECT_EQ(limits.maxTotalBytes, 256u * 1024 * 1024);
    EXPECT_EQ(limits.maxEntries, 10000u);
}

// Each case fails at some entry after others were accepted, and the target folder must then look
// exactly as it did before.
TEST_F(StagedExtractionTest, AnArchiveOverALimitOrWithABadEntryInstallsNothing)
{
    std::vector<Entry> manyEntries{{"qv/", ""}};
    for (int i = 0; i < 30; ++i) {
        manyEntries.push_back({"qv/" + std::to_string(i) + ".png", "x"});
    }
    std::vector<Entry> manyFolders;
    for (int i = 0; i < 30; ++i) {
        manyFolders.push_back({"d" + std::to_string(i) + "/", ""});
    }
    // A mebibyte of zeros deflates to a tiny fraction of its size, so the 65536-byte limit can
    // only stop it if inflated bytes are counted.
    const std::string zeros(1024 * 1024, '\0');
    // The limits are given as bytes first, then entries. With {1 << 20, 20} the 30 or 31 tiny
    // entries stay far below the byte limit and only the count trips. With {1000, 100} each
    // 600-byte entry fits alone, but the running total of 1200 does not. The last case ends with
    // Copied because the guard refuses the name before anything is staged for it.
    const struct {
        const char* label;
        std::vector<Entry> entries;
        ZipExtractionLimits limits;
        EntryCopyResult lastCopy;
        const char* logged;
    } cases[] = {
        {"more entries than allowed", manyEntries, {1 << 20, 20}, EntryCopyResult::TooManyEntries,
         "more than 20 entries"},
        {"more folder entries than allowed", manyFolders, {1 << 20, 20}, EntryCopyResult::TooManyEntries,
         "more than 20 entries"},
        {"a small archive that inflates to more than allowed",
         {{"qv/", ""}, {"qv/gfx/a.png", "new a"}, {"qv/zeros.bin", zeros}}, {64 * 1024, 100},
         EntryCopyResult::TooManyBytes, "past 65536 bytes"},
        {"entries that together pass the byte limit",
         {{"qv/gfx/a.png", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}}, {1000, 100},
         EntryCopyResult::TooManyBytes, "past 1000 bytes"},
        {"a refused name after good entries", {{"qv/gfx/a.png", "new a"}, {"../outside", "x"}}, {},
         EntryCopyResult::Copied, "\"..\""},
    };
    for (const auto& c : cases) {
        // The target is rebuilt for each case so that the snapshot starts from the same earlier
        // pack.
        std::filesystem::remove_all(target());
        ASSERT_TRUE(FileUtils::createDirectories(target()));
        installEarlierPack();
        const auto before = contentsOf(target());
        ASSERT_TRUE(writeArchive(archivePath(), c.entries)) << c.label;
        service_test::LogCapture log;
        lastCopy = EntryCopyResult::Copied;
        EXPECT_FALSE(extract(c.limits)) << c.label;
        EXPECT_EQ(lastCopy, c.lastCopy) << c.label;
        EXPECT_EQ(log.countContaining(c.logged), 1) << c.label;
        EXPECT_EQ(contentsOf(target()), before) << c.label;
    }
}

// The size in the headers is smaller than the real content. The reader must stop at the declared
// size, and the checksum, made over the full content, must then expose the entry.
TEST_F(StagedExtractionTest, AnEntryThatInflatesPastItsDeclaredSizeIsCutThereAndRefused)
{
    installEarlierPack();
    const auto before = contentsOf(target());
    ASSERT_TRUE(writeArchive(archivePath(), {{"qv/gfx/a.png", std::string(1024 * 1024, 'z')}}));
    // Both headers declare 1000 bytes for an entry that inflates to a mebibyte.
    auto bytes = FileUtils::readText(archivePath());
    ASSERT_TRUE(bytes.has_value());
    // Overwrites four bytes in place. memcpy keeps the byte order of the machine, which agrees
    // with the zip format on a little-endian one.
    const auto declare = [&bytes](std::size_t at) {
        const std::uint32_t size = 1000;
        std::memcpy(bytes->data() + at, &size, sizeof size);
    };
    // The first local header starts at byte 0 and has the uncompressed size at offset 22, after
    // the signature, five 2-byte fields, the checksum and the compressed size.
    declare(22);
    const auto central = bytes->find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // The central header has one more 2-byte version field, which moves the same size to offset
    // 24.
    declare(central + 24);
    ASSERT_TRUE(FileUtils::writeFile(archivePath(), *bytes));

    ZipReader reader;
    ASSERT_TRUE(reader.open(archivePath()));
    ASSERT_TRUE(reader.openCurrentEntry());
    std::size_t yielded = 0;
    char chunk[8192];
    int got = 0;
    while ((got = reader.readCurrentEntry(chunk, sizeof chunk)) > 0) {
        yielded += static_cast<std::size_t>(got);
    }
    EXPECT_EQ(yielded, 1000u);
    EXPECT_FALSE(reader.closeCurrentEntry());
    reader.close();

    // The 4096-byte limit leaves room for the 1000 declared bytes, so it is the checksum and not
    // the limit that refuses the entry.
    EXPECT_FALSE(extract({4096, 100}));
    EXPECT_EQ(lastCopy, EntryCopyResult::ChecksumMismatch);
    EXPECT_EQ(contentsOf(target()), before);
}

// A folder on the way to a file may be a link or a plain file. Extraction must fail then, whether
// the folder has an entry of its own or is only implied by a file's path.
TEST_F(StagedExtractionTest, AFolderThatIsALinkOrAFileIsNeverWrittenThrough)
{
    // Every link in the cases points here, outside the target, so a write that went through a link
    // would leave something in this folder.
    const std::string elsewhere = temp.path() + "elsewhere/";
    const struct {
        const char* label;
        std::function<void()> prepare;
        std::vector<Entry> entries;
    } cases[] = {
        {"a linked folder, listed as an entry",
         [&] { ASSERT_EQ(::symlink(elsewhere.c_str(), (target() + "qv").c_str()), 0); },
         {{"qv/", ""}, {"qv/a.png", "a"}}},
        {"a linked folder, not listed", [&] { ASSERT_EQ(::symlink(elsewhere.c_str(), (target() + "qv").c_str()), 0); },
         {{"qv/a.png", "a"}}},
        {"a linked folder deeper down",
         [&] {
             ASSERT_TRUE(FileUtils::createDirectories(target() + "qv"));
             ASSERT_EQ(::symlink(elsewhere.c_str(), (target() + "qv/gfx").c_str()), 0);
         },
         {{"qv/", ""}, {"qv/gfx/", ""}, {"qv/gfx/deep/", ""}, {"qv/gfx/deep/a.png", "a"}}},
        {"a file where a folder goes", [&] { ASSERT_TRUE(FileUtils::writeFile(target() + "qv", "file")); },
         {{"qv/", ""}, {"qv/a.png", "a"}}},
    };
    for (const auto& c : cases) {
        // remove_all deletes a link itself and not what it points to, so elsewhere needs its own
        // clean-up.
        std::filesystem::remove_all(target());
        std::filesystem::remove_all(elsewhere);
        ASSERT_TRUE(FileUtils::createDirectories(target()));
        ASSERT_TRUE(FileUtils::createDirectories(elsewhere));
        c.prepare();
        // Taken after prepare(), so the link or file that was put in the way is part of the
        // expected state and has to survive.
        const auto before = contentsOf(target());
        ASSERT_TRUE(writeArchive(archivePath(), c.entries)) << c.label;
        EXPECT_FALSE(extract()) << c.label;
        EXPECT_EQ(contentsOf(target()), before) << c.label;
        EXPECT_TRUE(contentsOf(elsewhere).empty()) << c.label;
    }
}

TEST_F(StagedExtractionTest, FoldersAreMadeWithMode0777BeforeTheFileCreationMask)
{
    ASSERT_TRUE(writeArchive(archivePath(), {{"qv/", ""}, {"qv/gfx/deep/", ""}, {"qv/gfx/deep/a.png", "a"}}));
    // Mask 022 gives folders 0755, 077 gives 0700 and 0 gives 0777. The last one shows that no
    // fixed, tighter mode is used.
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        std::filesystem::remove_all(target());
        ASSERT_TRUE(FileUtils::createDirectories(target()));
        // The mask belongs to the whole process. It is set only around extract() and restored
        // before the assertion, so a failure cannot pass it on to later tests.
        const mode_t previous = ::umask(mask);
        const bool extracted = extract();
        ::umask(previous);
        ASSERT_TRUE(extracted) << mask;
        // "qv/gfx" has no entry of its own: it is made as a level of the deeper folder.
        for (const char* folder : {"qv", "qv/gfx", "qv/gfx/deep"}) {
            struct stat status {};
            ASSERT_EQ(::lstat((target() + folder).c_str(), &status), 0) << folder;
            EXPECT_EQ(status.st_mode & 07777, 0777 & ~mask) << folder << " with mask " << mask;
        }
    }
}

// keep.txt comes first in both archives, so its new version has a step to be undone when the later
// entry fails. The failed target is the full path of the entry, with the trailing slash for a
// folder.
TEST_F(StagedExtractionTest, AFailedInstallationNamesTheEntryWhoseStepFailed)
{
    const std::string elsewhere = temp.path() + "elsewhere/";
    const struct {
        const char* label;
        std::vector<Entry> entries;
        // Between the staging and the installation a link takes the place of this folder.
        const char* linkedFolder;
        const char* failedEntry;
    } cases[] = {
        {"a folder entry", {{"keep.txt", "new keep"}, {"qv/late/", ""}, {"qv/late/c.png", "c"}}, "qv/late",
         "qv/late/"},
        {"a file entry", {{"keep.txt", "new keep"}, {"qv/gfx/a.png", "new a"}}, "qv/gfx", "qv/gfx/a.png"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(target());
        std::filesystem::remove_all(elsewhere);
        ASSERT_TRUE(FileUtils::createDirectories(target()));
        ASSERT_TRUE(FileUtils::createDirectories(elsewhere));
        installEarlierPack();
        ASSERT_TRUE(writeArchive(archivePath(), c.entries)) << c.label;
        const std::string linked = target() + c.linkedFolder;
        EXPECT_FALSE(extract({}, [&](StagedZipExtraction&) {
            // Clears the folder where the earlier pack made one, and does nothing where the path
            // does not exist yet, as with qv/late.
            std::filesystem::remove_all(linked);
            ASSERT_EQ(::symlink(elsewhere.c_str(), linked.c_str()), 0);
        })) << c.label;
        EXPECT_EQ(failedTarget, target() + c.failedEntry) << c.label;
        EXPECT_EQ(FileUtils::readText(target() + "keep.txt"), "earlier keep") << c.label;
        EXPECT_TRUE(contentsOf(elsewhere).empty()) << c.label;
    }

    // Nothing failed in an installation that succeeded, nor in one refused for an entry that failed before.
    std::filesystem::remove_all(target());
    ASSERT_TRUE(FileUtils::createDirectories(target()));
    ASSERT_TRUE(writeArchive(archivePath(), {{"qv/", ""}, {"qv/a.png", "a"}}));
    EXPECT_TRUE(extract());
    EXPECT_EQ(failedTarget, "");
    EXPECT_FALSE(extract({}, [](StagedZipExtraction& extraction) {
        // The path lies outside the target, so the call fails, and that makes the later commit()
        // refuse as a whole. No installation step ran, so no entry is named.
        EXPECT_EQ(extraction.addFolder("/elsewhere/"), EntryCopyResult::CannotCreateTarget);
    }));
    EXPECT_EQ(failedTarget, "");
}

// By the time qv/late fails, a.png has been replaced and qv/new has been made with a file in it.
// Both kinds of step, replacing and creating, have to be undone.
TEST_F(StagedExtractionTest, AStepThatFailsWhileInstallingUndoesTheStepsBefore)
{
    installEarlierPack();
    const std::string elsewhere = temp.path() + "elsewhere/";
    ASSERT_TRUE(FileUtils::createDirectories(elsewhere));
    ASSERT_TRUE(writeArchive(archivePath(), {{"qv/gfx/a.png", "new a"}, {"qv/new/", ""}, {"qv/new/b.png", "new b"},
                                             {"qv/late/", ""}, {"qv/late/c.png", "new c"}}));
    // Between the staging and the installation a link takes the place of a folder the archive makes.
    auto before = contentsOf(target());
    // The link is the test's own doing, so it is added to the expected state by hand and must
    // still be there after the undoing.
    before["qv/late"] = "link to " + elsewhere;
    service_test::LogCapture log;
    EXPECT_FALSE(extract({}, [&](StagedZipExtraction&) {
        ASSERT_EQ(::symlink(elsewhere.c_str(), (target() + "qv/late").c_str()), 0);
    }));
    EXPECT_EQ(log.countContaining("cannot install qv/late"), 1);
    EXPECT_EQ(contentsOf(target()), before);
    EXPECT_EQ(FileUtils::readText(target() + "qv/gfx/a.png"), "earlier a");
    EXPECT_TRUE(contentsOf(elsewhere).empty());
}

}  // namespace
