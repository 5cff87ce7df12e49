/*
 * Exercises path lookup and whole-file operations against real files in a temporary folder. The
 * fixture resets the engine's hooks around each test and points the shared FileUtils instance at a
 * resource root inside that folder. The path tests then change the search list and check which
 * full path a relative name resolves to, including after earlier lookups have been cached.
 * Reading, writing and removing go through static functions that take full paths and do not
 * consult the search list.
 */
#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/service_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    // The hooks run before the instance is fetched and configured, so a root or search list set by
    // an earlier test does not carry over.
    void SetUp() override
    {
        engine::runResetHooks();
        files = FileUtils::getInstance();
        root = temp.path() + "res/";
        ASSERT_TRUE(FileUtils::createDirectories(root));
        files->setResourceRoot(root);
    }
    void TearDown() override { engine::runResetHooks(); }

    // The path must contain a slash, since everything before the last one is created as a folder.
    // A failed assertion here leaves this helper only; the calling test carries on with the
    // failure recorded.
    void makeFile(const std::string& path, const std::string& text = "x")
    {
        ASSERT_TRUE(FileUtils::createDirectories(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(FileUtils::writeFile(path, text));
    }

    service_test::TempFolder temp;
    FileUtils* files = nullptr;
    std::string root;
};

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash)
{
    // Covers a missing slash, a slash already present and a nested path. "a" is reported as "a/",
    // while "b/" does not gain a second slash.
    for (const std::string given : {"a", "b/", "c/d/e"}) {
        ASSERT_TRUE(files->setWritablePath(temp.path() + given));
        const std::string expected = temp.path() + given + (given.back() == '/' ? "" : "/");
        EXPECT_EQ(files->getWritablePath(), expected);
        EXPECT_TRUE(FileUtils::isDirectoryExist(expected));
    }
    // A plain file stands where the folder would go. The call must fail, log one line and leave
    // the last good path, "c/d/e/", in force.
    makeFile(temp.path() + "plain");
    service_test::LogCapture log;
    EXPECT_FALSE(files->setWritablePath(temp.path() + "plain"));
    EXPECT_EQ(files->getWritablePath(), temp.path() + "c/d/e/");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FileUtilsTest, SearchPathsStartAtTheRootAndKeepOrderSlashesAndDuplicates)
{
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{root});
    files->setSearchPaths({"/abs/one", "rel", "/abs/one/"});
    files->addSearchPathFront("/front");
    files->addSearchPathBack("back/");
    // Relative entries are placed under the root and absolute ones are kept, each ending in one
    // slash. "/abs/one" and "/abs/one/" become the same text, yet both stay in the list.
    const std::vector<std::string> expected{"/front/", "/abs/one/", root + "rel/", "/abs/one/", root + "back/"};
    EXPECT_EQ(files->getSearchPaths(), expected);
}

TEST_F(FileUtilsTest, AListedFolderIsFoundInAnyOfTheFormsThatListIt)
{
    files->setSearchPaths({"/abs/one", "rel/"});
    for (const std::string& listed : std::vector<std::string>{"/abs/one", "/abs/one/", "rel", "rel/", root + "rel",
                                                               root + "rel/"}) {
        EXPECT_TRUE(files->hasSearchPath(listed)) << listed;
    }
    // Entries are matched whole: neither the parent "/abs" nor the child "/abs/one/two" counts.
    // "/rel/" is absolute and so differs from the listed "rel/". The root is absent because
    // setSearchPaths replaced the starting list.
    for (const std::string& other : std::vector<std::string>{"/abs", "/abs/one/two", "one", "/rel/", root, ""}) {
        EXPECT_FALSE(files->hasSearchPath(other)) << other;
    }
}

TEST_F(FileUtilsTest, FullPathIsAbsoluteAsGivenOrFromTheFirstSearchPathHoldingTheFile)
{
    const std::string installed = temp.path() + "installed/";
    makeFile(root + "qv/gfx/a.png");
    makeFile(root + "qv/gfx/only-bundled.png");
    makeFile(installed + "qv/gfx/a.png");
    files->addSearchPathBack(installed);

    // Both folders hold a.png, and the root wins because it is listed first.
    EXPECT_EQ(files->fullPathForFilename("qv/gfx/a.png"), root + "qv/gfx/a.png");
    // An absolute name comes back unchanged, without a check that the file exists.
    EXPECT_EQ(files->fullPathForFilename("/no/such/file"), "/no/such/file");
    // A newly installed pack goes in front: the lookup made before it must not survive in the cache.
    files->addSearchPathFront(installed);
    EXPECT_EQ(files->fullPathForFilename("qv/gfx/a.png"), installed + "qv/gfx/a.png");
    EXPECT_EQ(files->fullPathForFilename("qv/gfx/only-bundled.png"), root + "qv/gfx/only-bundled.png");
    // Replacing the list must also forget the cached answer, which still names the installed copy.
    files->setSearchPaths({root});
    EXPECT_EQ(files->fullPathForFilename("qv/gfx/a.png"), root + "qv/gfx/a.png");
    files->addSearchPathBack(installed);
    EXPECT_EQ(files->fullPathForFilename("qv/gfx/a.png"), root + "qv/gfx/a.png");

    service_test::LogCapture log;
    EXPECT_EQ(files->fullPathForFilename("qv/missing.png"), "");
    // A folder is not a match for a file lookup, so this fails like the missing name and logs the
    // second line.
    EXPECT_EQ(files->fullPathForFilename("qv/gfx"), "");
    EXPECT_EQ(log.countContaining("qv/missing.png"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(FileUtilsTest, WholeFileOperations)
{
    const std::string folder = temp.path() + "x/y/";
    EXPECT_FALSE(FileUtils::isDirectoryExist(folder));
    ASSERT_TRUE(FileUtils::createDirectories(folder));
    EXPECT_TRUE(FileUtils::createDirectories(folder));
    EXPECT_TRUE(FileUtils::isDirectoryExist(folder));
    EXPECT_FALSE(FileUtils::isFileExist(folder));

    // The explicit length is needed because the first byte is zero, which would otherwise end the
    // string at once. The zero, the newline and the carriage return must all come back unchanged.
    const std::string binary("\x00\x01\xff\n\r", 5);
    ASSERT_TRUE(FileUtils::writeFile(folder + "f.bin", binary));
    EXPECT_TRUE(FileUtils::isFileExist(folder + "f.bin"));
    EXPECT_FALSE(FileUtils::isDirectoryExist(folder + "f.bin"));
    EXPECT_EQ(FileUtils::readText(folder + "f.bin"), binary);
    EXPECT_EQ(FileUtils::readBytes(folder + "f.bin"), (std::vector<std::uint8_t>{0, 1, 255, 10, 13}));
    // A second write replaces the content instead of appending to it.
    ASSERT_TRUE(FileUtils::writeFile(folder + "f.bin", "shorter"));
    EXPECT_EQ(FileUtils::readText(folder + "f.bin"), "shorter");
    ASSERT_TRUE(FileUtils::writeFile(folder + "empty", ""));
    EXPECT_EQ(FileUtils::readText(folder + "empty"), "");

    EXPECT_EQ(FileUtils::readText(folder + "absent"), std::nullopt);
    // A folder cannot be read as a file, and gives the same empty optional as an absent path.
    EXPECT_EQ(FileUtils::readBytes(folder), std::nullopt);
    {
        service_test::LogCapture log;
        // writeFile does not create missing parent folders, so callers have to run
        // createDirectories first.
        EXPECT_FALSE(FileUtils::writeFile(temp.path() + "no/such/folder/f", "x"));
        EXPECT_EQ(log.lines().size(), 1u);
    }

    EXPECT_TRUE(FileUtils::removeFile(folder + "f.bin"));
    EXPECT_FALSE(FileUtils::isFileExist(folder + "f.bin"));
    EXPECT_FALSE(FileUtils::removeFile(folder + "f.bin"));
    EXPECT_FALSE(FileUtils::removeFile(folder));
    EXPECT_TRUE(FileUtils::isDirectoryExist(folder));
}

}  // namespace
