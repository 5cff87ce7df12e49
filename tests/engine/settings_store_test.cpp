/*
 * Exercises a store of typed values that lives in memory and reaches its text file only through a
 * flush or the end hooks. Each test gets its own temporary folder, resets the engine, points the
 * writable path at that folder and opens the store there. From then on the tests change values,
 * flush, damage or block files behind the store's back, and call open() again to see which state
 * comes back. open() drops whatever was not flushed, so a value read after it must have come from
 * disk. Paths are built from getFilePath(), which leaves the file's name to the store.
 */
#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/settings_store.h"
#include "engine/service_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <limits>
#include <string>

namespace {

using engine::FileUtils;
using engine::SettingsStore;

class SettingsStoreTest : public ::testing::Test {
protected:
    // The reset hooks run first so that nothing a previous test left in the shared instances
    // survives. The writable path and the store's folder are set only afterwards, since the tests
    // further down that run the reset hooks again have to set the path anew.
    void SetUp() override
    {
        engine::runResetHooks();
        // TempFolder leaves its path empty when the folder cannot be made. Going on would put
        // "settings/" below the working directory, so the fatal check stops here and googletest
        // skips the test body.
        ASSERT_FALSE(temp.path().empty());
        FileUtils::getInstance()->setWritablePath(temp.path());
        store = SettingsStore::getInstance();
        store->open(folder());
    }
    // Runs before the fixture's members are destroyed, so the temporary folder still exists while
    // the hooks run.
    void TearDown() override { engine::runResetHooks(); }

    std::string folder() const { return temp.path() + "settings/"; }
    // The placeholder keeps a file that cannot be read distinct from one that is empty.
    std::string readStoreFile() const { return FileUtils::readText(store->getFilePath()).value_or("<none>"); }
    // A failed ASSERT_TRUE leaves only this helper: the test is marked as failed, but its next
    // statement still runs.
    void writeStoreFile(const std::string& text) const { ASSERT_TRUE(FileUtils::writeFile(store->getFilePath(), text)); }

    service_test::TempFolder temp;
    // The shared instance, not owned here. The pointer stays in use across reset hooks, which
    // clear the store's state and not the object.
    SettingsStore* store = nullptr;
};

TEST_F(SettingsStoreTest, GetReturnsDefaultForAbsentKeyAndForKeyOfAnotherType)
{
    store->setIntegerForKey("int", 7);
    store->setBoolForKey("bool", true);
    store->setDoubleForKey("double", 2.5);
    store->setStringForKey("string", "text");

    EXPECT_EQ(store->getIntegerForKey("int", -1), 7);
    EXPECT_EQ(store->getBoolForKey("bool", false), true);
    EXPECT_EQ(store->getDoubleForKey("double", -1.0), 2.5);
    EXPECT_EQ(store->getStringForKey("string", "none"), "text");

    // Each list holds the absent key and the three keys of other types, so a stored value is never
    // converted: "bool" must not read as 1, nor "double" as 2. The default -1 differs from both.
    for (const char* key : {"absent", "bool", "double", "string"}) {
        EXPECT_EQ(store->getIntegerForKey(key, -1), -1) << key;
    }
    for (const char* key : {"absent", "int", "double", "string"}) {
        EXPECT_EQ(store->getBoolForKey(key, true), true) << key;
    }
    for (const char* key : {"absent", "int", "bool", "string"}) {
        EXPECT_EQ(store->getDoubleForKey(key, -1.0), -1.0) << key;
    }
    for (const char* key : {"absent", "int", "bool", "double"}) {
        EXPECT_EQ(store->getStringForKey(key, "none"), "none") << key;
    }

    // A key holds one value of one type. Setting a string under "int" replaces the 7, it does not
    // add a second entry beside it.
    store->setStringForKey("int", "now a string");
    EXPECT_EQ(store->getIntegerForKey("int", -1), -1);
    store->deleteValueForKey("string");
    EXPECT_EQ(store->getStringForKey("string", "gone"), "gone");
}

TEST_F(SettingsStoreTest, ReopenRestoresEveryFlushedValueExactly)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the string; a plain literal would end there. Spaces
    // and line breaks also separate the parts of the file, and the backslash followed by "s" looks
    // like an escape already, so all of them must come back unchanged, as key and as value.
    const std::string awkward = "a b\tc\nd\re\\f\\s \0g\xc3\xa9 end"s;
    store->setStringForKey(awkward, awkward);
    store->setStringForKey("", "");
    // Looks like the closing "end <count>" line of the file, but has to stay ordinary data.
    store->setStringForKey("end 0", "end 0");
    store->setIntegerForKey("max", std::numeric_limits<int>::max());
    store->setIntegerForKey("min", std::numeric_limits<int>::min());
    // One third has no finite decimal form, so the exact comparison below holds only if enough
    // digits are written. 5e-324 is the smallest positive double and must not be rounded to zero
    // or refused on reading.
    store->setDoubleForKey("third", 1.0 / 3.0);
    store->setDoubleForKey("tiny", 5e-324);
    store->setBoolForKey("yes", true);
    store->setBoolForKey("no", false);
    ASSERT_TRUE(store->flush());

    // Set after the flush, so it exists only in memory and open() must drop it.
    store->setIntegerForKey("unflushed", 1);
    store->open(folder());

    EXPECT_EQ(store->getStringForKey(awkward), awkward);
    // The default "x" tells a stored empty string from a lost entry.
    EXPECT_EQ(store->getStringForKey("", "x"), "");
    EXPECT_EQ(store->getStringForKey("end 0"), "end 0");
    EXPECT_EQ(store->getIntegerForKey("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->getIntegerForKey("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getDoubleForKey("third"), 1.0 / 3.0);
    EXPECT_EQ(store->getDoubleForKey("tiny"), 5e-324);
    EXPECT_EQ(store->getBoolForKey("yes", false), true);
    EXPECT_EQ(store->getBoolForKey("no", true), false);
    EXPECT_EQ(store->getIntegerForKey("unflushed", -1), -1);
}

TEST_F(SettingsStoreTest, FlushReplacesTheFileWholeInsteadOfRewritingItInPlace)
{
    store->setIntegerForKey("chips", 1000);
    ASSERT_TRUE(store->flush());
    const std::string before = readStoreFile();
    // A reader holding the old file keeps seeing the old state whole: the new state is a new file.
    std::ifstream oldFile(store->getFilePath(), std::ios::binary);
    // The old file has to be open before the second flush, and nothing is read from it until
    // after. A rewrite in place would therefore show up in what this reader gets.
    ASSERT_TRUE(oldFile.is_open());

    store->setIntegerForKey("chips", 2000);
    store->setStringForKey("name", std::string(100000, 'n'));
    ASSERT_TRUE(store->flush());

    const std::string seenByOldReader((std::istreambuf_iterator<char>(oldFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seenByOldReader, before);
    EXPECT_NE(readStoreFile(), before);
    EXPECT_FALSE(FileUtils::isFileExist(store->getFilePath() + ".tmp"));
}

TEST_F(SettingsStoreTest, LeftoverTornTemporaryFileLeavesThePreviousStateReadable)
{
    store->setIntegerForKey("chips", 125000);
    ASSERT_TRUE(store->flush());
    // A crash while writing the next state leaves a partial temporary file beside the store file.
    ASSERT_TRUE(FileUtils::writeFile(store->getFilePath() + ".tmp", "settings-store 1\ni chips 9"));

    // Only the store file counts on opening. Taking up the temporary file would lose the complete
    // state with 125000.
    store->open(folder());
    EXPECT_EQ(store->getIntegerForKey("chips"), 125000);

    store->setIntegerForKey("chips", 130000);
    // The leftover is still there, so this flush also shows that an existing temporary file does
    // not block saving.
    ASSERT_TRUE(store->flush());
    store->open(folder());
    EXPECT_EQ(store->getIntegerForKey("chips"), 130000);
}

TEST_F(SettingsStoreTest, FailedFlushReportsFalseAndKeepsThePreviousFile)
{
    store->setIntegerForKey("chips", 500);
    ASSERT_TRUE(store->flush());
    const std::string before = readStoreFile();
    // A folder where the temporary file must go makes its creation fail.
    ASSERT_TRUE(FileUtils::createDirectories(store->getFilePath() + ".tmp/blocker"));

    service_test::LogCapture log;
    store->setIntegerForKey("chips", 1);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(log.countContaining("cannot flush"), 1);
    EXPECT_EQ(readStoreFile(), before);
}

// One way to damage the file. The name becomes the suffix of the test's name, so it may hold only
// letters, digits and underscores.
struct DamagedFile {
    const char* name;
    std::string content;
};

// Found by googletest through the namespace of DamagedFile, so it must stay in the same one.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const DamagedFile& file, std::ostream* out)
{
    *out << file.name;
}

class SettingsStoreDamagedFileTest : public SettingsStoreTest,
                                     public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SettingsStoreDamagedFileTest, IsMovedAsideLoggedAndTheStoreStartsEmpty)
{
    // A good state comes first. Reading -1 after the reopening then shows that neither the 42 in
    // memory nor a "chips 42" line from the damaged text was kept.
    store->setIntegerForKey("chips", 42);
    ASSERT_TRUE(store->flush());
    writeStoreFile(GetParam().content);

    service_test::LogCapture log;
    store->open(folder());

    EXPECT_EQ(store->getIntegerForKey("chips", -1), -1);
    EXPECT_EQ(log.countContaining("cannot be parsed"), 1);
    const std::string aside = store->getFilePath() + ".unreadable-1";
    EXPECT_EQ(FileUtils::readText(aside).value_or("<missing>"), GetParam().content);
    EXPECT_FALSE(FileUtils::isFileExist(store->getFilePath()));

    // A fresh state can be saved, and a second damaged file does not replace the first one kept aside.
    store->setIntegerForKey("chips", 3);
    ASSERT_TRUE(store->flush());
    writeStoreFile("garbage again");
    store->open(folder());
    EXPECT_EQ(FileUtils::readText(aside).value_or("<missing>"), GetParam().content);
    EXPECT_EQ(FileUtils::readText(store->getFilePath() + ".unreadable-2").value_or("<missing>"), "garbage again");
}

// The texts show the format: a header line, one "type key value" line for each entry, and "end"
// with the number of entries. The closing line is what exposes a file cut off between two lines,
// and a count of 2 after one entry is refused as well. 99999999999 does not fit an int, whose
// largest value is 2147483647. A file of zero bytes counts as damaged, not as a store without
// values.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreDamagedFileTest,
    ::testing::Values(DamagedFile{"Empty", ""},
                      DamagedFile{"Garbage", "\x89PNG\r\n\x1a\n binary"},
                      DamagedFile{"TruncatedBeforeEnd", "settings-store 1\ni chips 42\n"},
                      DamagedFile{"TruncatedInsideLine", "settings-store 1\ni chips 4"},
                      DamagedFile{"WrongEntryCount", "settings-store 1\ni chips 42\nend 2\n"},
                      DamagedFile{"TextAfterEnd", "settings-store 1\ni chips 42\nend 1\ni gems 1\n"},
                      DamagedFile{"UnknownType", "settings-store 1\nq chips 42\nend 1\n"},
                      DamagedFile{"IntegerOutOfRange", "settings-store 1\ni chips 99999999999\nend 1\n"},
                      DamagedFile{"IntegerWithJunk", "settings-store 1\ni chips 42x\nend 1\n"},
                      DamagedFile{"BadBool", "settings-store 1\nb sound yes\nend 1\n"},
                      DamagedFile{"BadEscape", "settings-store 1\ns name a\\qb\nend 1\n"},
                      DamagedFile{"MissingValue", "settings-store 1\ni chips\nend 1\n"},
                      DamagedFile{"OtherFormat", "{\"chips\": 42}\n"}),
    [](const ::testing::TestParamInfo<DamagedFile>& param) { return param.param.name; });

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideToo)
{
    // A folder in the file's place makes reading fail, whatever rights the test runs with. It is
    // moved aside whole, with "inside" still in it, which frees the path for the flush below.
    ASSERT_TRUE(FileUtils::createDirectories(store->getFilePath() + "/inside"));
    service_test::LogCapture log;
    store->open(folder());
    EXPECT_EQ(log.countContaining("cannot be read"), 1);
    EXPECT_TRUE(FileUtils::isDirectoryExist(store->getFilePath() + ".unreadable-1/inside"));
    store->setBoolForKey("sound", true);
    EXPECT_TRUE(store->flush());
}

TEST_F(SettingsStoreTest, UnreadableFileThatCannotBeMovedAsideIsNeverOverwritten)
{
    // Without its closing line the text is damaged, yet it still holds the player's value, so it
    // must not be lost.
    const std::string damaged = "settings-store 1\ni chips 125000\n";
    writeStoreFile(damaged);
    // Every name the file could be moved to is taken.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        ASSERT_TRUE(FileUtils::writeFile(store->getFilePath() + ".unreadable-" + std::to_string(attempt), ""));
    }
    service_test::LogCapture log;
    store->open(folder());
    EXPECT_EQ(log.countContaining("cannot be moved aside"), 1);

    store->setIntegerForKey("chips", 0);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(log.countContaining("cannot flush over"), 1);
    EXPECT_EQ(readStoreFile(), damaged);
    // The end hooks flush too, and that flush must be refused in the same way.
    engine::runEndHooks();
    EXPECT_EQ(readStoreFile(), damaged);

    // Once a name is free the file is kept there and the store saves again.
    ASSERT_TRUE(FileUtils::removeFile(store->getFilePath() + ".unreadable-500"));
    // The flush tries again to move the file aside and finds 500, the one free number. Only then
    // does it write, and the 0 set while saving was blocked has survived in memory.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(FileUtils::readText(store->getFilePath() + ".unreadable-500").value_or("<missing>"), damaged);
    store->open(folder());
    EXPECT_EQ(store->getIntegerForKey("chips", -1), 0);
}

TEST_F(SettingsStoreTest, DefaultsToItsOwnFolderBelowTheWritablePath)
{
    // Makes the store forget the folder that SetUp opened, so that it falls back to one below the
    // writable path. That path is given without a closing slash to show that one is added.
    engine::runResetHooks();
    FileUtils::getInstance()->setWritablePath(temp.path() + "other");
    EXPECT_EQ(store->getFolder(), temp.path() + "other/settings/");
    EXPECT_TRUE(FileUtils::isDirectoryExist(store->getFolder()));
    // rfind with position 0 can match only at the start, so this checks that the file lies below
    // the folder.
    EXPECT_EQ(store->getFilePath().rfind(store->getFolder(), 0), 0u);
}

TEST_F(SettingsStoreTest, EndHookFlushesAndResetHookForgetsUnflushedValues)
{
    store->setIntegerForKey("gems", 12);
    engine::runEndHooks();
    store->setIntegerForKey("gems", 99);
    // The 99 was set after the end hooks had saved 12, and the reset drops it without saving.
    engine::runResetHooks();

    FileUtils::getInstance()->setWritablePath(temp.path());
    // No open() comes before this read: the store finds its default folder itself, the same
    // "settings/" that SetUp used, and loads the file from there.
    EXPECT_EQ(store->getIntegerForKey("gems", -1), 12);
}

}  // namespace
