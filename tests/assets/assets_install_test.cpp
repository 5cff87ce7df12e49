/*
 * Runs whole installations from a test server into the storage folder and checks what lands there,
 * what is recorded and what the delegate hears. Two settings carry the state: ver-qv-3-cur is the
 * installed version, ver-qv-3-srv that of a finished download still to be unpacked. checkUpdate()
 * compares the server's version with the first; update() starts the work and returns, so the tests
 * turn the main loop with runUntil() until the recorder has a result. A newer pack is laid over
 * the installed files, and the storage folder goes to the front of the search paths.
 */
#include "assets/support/assets_fixture.h"

#include "engine/file_utils.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>

namespace assetstest {
namespace {

using ErrorCode = AssetsManager::ErrorCode;

const std::vector<PackEntry> firstPack{{"ass-qv-3/", ""}, {"ass-qv-3/a.txt", "alpha"}, {"ass-qv-3/img/", ""},
                                       {"ass-qv-3/img/b.png", "bravo"}};

// Request lines read like "GET /ass-qv-3.zip 200", and the version file has no ".zip" in its name,
// so what remains are the pack transfers, in order.
std::vector<std::string> zipRequests(const std::vector<std::string>& requests)
{
    std::vector<std::string> found;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(found),
                 [](const std::string& line) { return line.find(".zip") != std::string::npos; });
    return found;
}

class AssetsInstallTest : public AssetsTest {};

TEST_F(AssetsInstallTest, NewerPackIsInstalledBelowTheWritablePathAndFoundFirst)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Gives the list an entry to begin with, so that the order can be checked: the storage folder
    // has to end up before it.
    files->setSearchPaths({"/nowhere/bundled/"});
    publishVersion(3, "1\n");
    publishPack(3, firstPack);
    Recorder recorder;
    auto manager = makeManager(3, recorder);
    ASSERT_TRUE(manager->checkUpdate());
    manager->update();
    ASSERT_TRUE(runUntil([&] { return recorder.finished(); }));

    EXPECT_EQ(recorder.successes, 1);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_TRUE(recorder.allOnMainThread);
    EXPECT_EQ(storageFiles(), (std::map<std::string, std::string>{{"ass-qv-3/", ""},
                                                                   {"ass-qv-3/a.txt", "alpha"},
                                                                   {"ass-qv-3/img/", ""},
                                                                   {"ass-qv-3/img/b.png", "bravo"}}));
    // The version is recorded as the server sent it, line break included; later comparisons read
    // the number and are not disturbed by it.
    EXPECT_EQ(setting("ver-qv-3-cur"), "1\n");
    EXPECT_EQ(setting("ver-qv-3-srv"), "");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{storage(), "/nowhere/bundled/"}));
    EXPECT_EQ(files->fullPathForFilename("ass-qv-3/a.txt"), storage() + "ass-qv-3/a.txt");
    EXPECT_FALSE(engine::FileUtils::isFileExist(manager->packageFilePath()));
    // The version file is asked for twice, once by checkUpdate() and once more after update() is
    // called, before the pack.
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"GET /ver-qv-3-srv 200", "GET /ver-qv-3-srv 200",
                                                            "GET /ass-qv-3.zip 200"}));
    EXPECT_TRUE(log.contains("start uncompressing"));
    EXPECT_TRUE(log.contains("end uncompressing"));
}

TEST_F(AssetsInstallTest, NewerVersionReplacesTheInstalledPackAndTheSearchPathIsListedOnce)
{
    install(3, "1", firstPack);
    // This pack does not list the img folder. The old one must still be there afterwards, because
    // a newer pack replaces and adds files but removes none.
    install(3, "2", {{"ass-qv-3/", ""}, {"ass-qv-3/a.txt", "alpha 2"}, {"ass-qv-3/c.txt", "charlie"}});
    EXPECT_EQ(storageFiles(), (std::map<std::string, std::string>{{"ass-qv-3/", ""},
                                                                   {"ass-qv-3/a.txt", "alpha 2"},
                                                                   {"ass-qv-3/c.txt", "charlie"},
                                                                   {"ass-qv-3/img/", ""},
                                                                   {"ass-qv-3/img/b.png", "bravo"}}));
    EXPECT_EQ(setting("ver-qv-3-cur"), "2");

    // A negative check puts the folder in front as well, still only once.
    Recorder recorder;
    auto manager = makeManager(3, recorder);
    EXPECT_FALSE(manager->checkUpdate());
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    EXPECT_EQ(paths.front(), storage());
    EXPECT_EQ(std::count(paths.begin(), paths.end(), storage()), 1);
}

// installed without a value means that the key is not written, and the log then shows the version
// as "0". newer is the answer expected from checkUpdate().
struct VersionCase {
    const char* name;
    std::optional<std::string> installed;
    std::string server;
    bool newer;
};

void PrintTo(const VersionCase& versionCase, std::ostream* out)
{
    *out << versionCase.name;
}

class AssetsVersionTest : public AssetsTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(AssetsVersionTest, NumbersAreComparedAndOnlyANewerOneIsReported)
{
    const VersionCase& versionCase = GetParam();
    if (versionCase.installed) {
        engine::SettingsStore::getInstance()->setStringForKey("ver-qv-3-cur", *versionCase.installed);
    }
    publishVersion(3, versionCase.server);
    Recorder recorder;
    auto manager = makeManager(3, recorder);
    // Set right before the check, so a storage folder found in front afterwards was put there by
    // the check itself.
    engine::FileUtils::getInstance()->setSearchPaths({"/nowhere/bundled/"});

    EXPECT_EQ(manager->checkUpdate(), versionCase.newer);
    // A positive check reports nothing, so there is no result to wait for; three frames give a
    // posted error time to arrive.
    engine::headless::step(3);
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    if (versionCase.newer) {
        EXPECT_TRUE(recorder.errors.empty());
        EXPECT_TRUE(log.contains("there is a new version: " + versionCase.server));
        EXPECT_EQ(paths.front(), "/nowhere/bundled/");
    } else {
        EXPECT_EQ(recorder.errors, std::vector<ErrorCode>{AssetsManager::NO_NEWER_VERSION});
        EXPECT_TRUE(log.contains("there is not new version"));
        EXPECT_EQ(paths.front(), storage());
    }
    EXPECT_TRUE(log.contains(">>compare version for key:ver-qv-3-cur, recode:" + versionCase.installed.value_or("0") +
                             ", server:" + versionCase.server));
    EXPECT_EQ(recorder.successes, 0);
    EXPECT_TRUE(recorder.percents.empty());
}

// The number at the start of the text decides. As text "10" sorts before "9", but as a number 10
// is newer than 9. "  5 (spring pack)" reads as 5 and beats 4. "beta", an empty file and an absent
// setting read as 0, so "beta" with nothing installed is 0 against 0 and not newer.
INSTANTIATE_TEST_SUITE_P(
    Versions, AssetsVersionTest,
    ::testing::Values(VersionCase{"Equal", "3", "3", false}, VersionCase{"InstalledWithLineBreak", "3\n", "3", false},
                      VersionCase{"ServerWithLineBreak", "3", "3\n", false},
                      VersionCase{"NumbersNotTexts", "9", "10", true}, VersionCase{"Older", "10", "9", false},
                      VersionCase{"AbsentAgainstZero", std::nullopt, "0", false},
                      VersionCase{"AbsentAgainstOne", std::nullopt, "1", true},
                      VersionCase{"TextIsVersionZero", std::nullopt, "beta", false},
                      VersionCase{"TextAfterTheNumberIsIgnored", "4", "  5 (spring pack)", true},
                      VersionCase{"EmptyFile", "2", "", false}),
    [](const ::testing::TestParamInfo<VersionCase>& param) { return param.param.name; });

TEST_F(AssetsInstallTest, TwoMachinesKeepTheirOwnPackageFilesAndAPendingVersionIsUnpackedWithoutATransfer)
{
    // Machine 3's pack cannot land while a plain file holds its folder's name: its download is kept.
    ASSERT_TRUE(engine::FileUtils::writeFile(storage() + "ass-qv-3", "in the way"));
    publishVersion(3, "1");
    publishPack(3, firstPack);
    Recorder first;
    auto machine3 = makeManager(3, first);
    ASSERT_TRUE(machine3->checkUpdate());
    machine3->update();
    ASSERT_TRUE(runUntil([&] { return first.finished(); }));
    EXPECT_EQ(first.errors, std::vector<ErrorCode>{AssetsManager::UNZIP_FAILED});
    EXPECT_EQ(setting("ver-qv-3-srv"), "1");
    EXPECT_EQ(setting("ver-qv-3-cur"), "<absent>");
    const std::string kept = machine3->packageFilePath();
    const auto keptBytes = engine::FileUtils::readText(kept);
    ASSERT_TRUE(keptBytes.has_value());
    // Ends the first visit. From here on the file on disk and the setting ver-qv-3-srv carry the
    // download over to the next manager.
    machine3.reset();

    install(4, "7", {{"ass-qv-4/", ""}, {"ass-qv-4/d.txt", "delta"}});
    // Both machines share one storage folder, so installing machine 4 must leave machine 3's
    // download byte for byte as it was.
    EXPECT_EQ(engine::FileUtils::readText(kept), keptBytes);
    EXPECT_EQ(engine::FileUtils::readText(storage() + "ass-qv-4/d.txt"), "delta");
    server->requests();

    ASSERT_TRUE(engine::FileUtils::removeFile(storage() + "ass-qv-3"));
    Recorder second;
    auto again = makeManager(3, second);
    ASSERT_TRUE(again->checkUpdate());
    again->update();
    ASSERT_TRUE(runUntil([&] { return second.finished(); }));
    EXPECT_EQ(second.successes, 1);
    // Percentages come from a transfer, and there is none here: the pending version equals the
    // server's and the kept file can be used.
    EXPECT_TRUE(second.percents.empty());
    EXPECT_TRUE(zipRequests(server->requests()).empty());
    EXPECT_EQ(engine::FileUtils::readText(storage() + "ass-qv-3/a.txt"), "alpha");
    EXPECT_EQ(engine::FileUtils::readText(storage() + "ass-qv-4/d.txt"), "delta");
    EXPECT_EQ(setting("ver-qv-3-cur"), "1");
    EXPECT_FALSE(engine::FileUtils::isFileExist(kept));
}

TEST_F(AssetsInstallTest, PendingVersionWhoseKeptFileIsMissingOrBrokenIsDownloadedAgain)
{
    for (const std::optional<std::string>& keptContent : {std::optional<std::string>{},
                                                          std::optional<std::string>{"not a zip archive"}}) {
        SCOPED_TRACE(keptContent.value_or("<missing>"));
        // Empty counts as version 0, so 5 is newer. The second round depends on this: the first
        // one ended with 5 installed, and 5 against 5 would stop at the check.
        engine::SettingsStore::getInstance()->setStringForKey("ver-qv-3-cur", "");
        engine::SettingsStore::getInstance()->setStringForKey("ver-qv-3-srv", "5");
        publishVersion(3, "5");
        publishPack(3, firstPack);
        Recorder recorder;
        auto manager = makeManager(3, recorder);
        engine::FileUtils::removeFile(manager->packageFilePath());
        if (keptContent) {
            ASSERT_TRUE(engine::FileUtils::writeFile(manager->packageFilePath(), *keptContent));
        }
        server->requests();
        ASSERT_TRUE(manager->checkUpdate());
        manager->update();
        ASSERT_TRUE(runUntil([&] { return recorder.finished(); }));
        EXPECT_EQ(recorder.successes, 1);
        // One transfer within the same update: an unusable kept file is replaced without an error
        // being reported first.
        EXPECT_EQ(zipRequests(server->requests()), std::vector<std::string>{"GET /ass-qv-3.zip 200"});
        EXPECT_EQ(engine::FileUtils::readText(storage() + "ass-qv-3/a.txt"), "alpha");
        EXPECT_EQ(setting("ver-qv-3-cur"), "5");
    }
}

TEST_F(AssetsInstallTest, ProgressReachesTheDelegateOnTheMainLoopOneMessagePerFrame)
{
    publishVersion(3, "1");
    // Three mebibytes take long enough to give the three or more percentages asked for below; a
    // tiny pack could go straight to 100.
    publishPack(3, {{"ass-qv-3/", ""}, {"ass-qv-3/big.bin", patterned(3 * 1024 * 1024)}});
    Recorder recorder;
    auto manager = makeManager(3, recorder);
    ASSERT_TRUE(manager->checkUpdate());
    manager->update();
    ASSERT_TRUE(runUntil([&] { return recorder.finished(); }));

    ASSERT_EQ(recorder.successes, 1);
    EXPECT_TRUE(recorder.allOnMainThread);
    ASSERT_GE(recorder.percents.size(), 3u);
    EXPECT_TRUE(std::is_sorted(recorder.percents.begin(), recorder.percents.end()));
    // Together with the sorted check this means strictly rising: 10, 40, 40 is sorted, but
    // adjacent_find stops at the repeated 40.
    EXPECT_EQ(std::adjacent_find(recorder.percents.begin(), recorder.percents.end()), recorder.percents.end())
        << "a percentage is reported once";
    EXPECT_EQ(recorder.percents.back(), 100);
    // Every result came in a frame of its own, the success after the last percentage.
    EXPECT_EQ(std::adjacent_find(recorder.frames.begin(), recorder.frames.end(),
                                 [](std::uint64_t a, std::uint64_t b) { return b <= a; }),
              recorder.frames.end());
    // One frame for each percentage and one for the success, so 5 percentages make 6 frames.
    EXPECT_EQ(recorder.frames.size(), recorder.percents.size() + 1);
    EXPECT_TRUE(log.contains("downloading... 100%"));
}

TEST_F(AssetsInstallTest, UpdateWithoutUsableUrlsDoesNothing)
{
    // A package that is not a zip, no package url, no version url. The other url is usable in each
    // round, so one reason is tested at a time.
    for (const auto& [pack, version] : std::vector<std::pair<std::string, std::string>>{
             {server->base() + "ass-qv-3.tar", server->base() + versionFileName(3)},
             {"", server->base() + versionFileName(3)},
             {server->base() + packFileName(3), ""}}) {
        log.clear();
        Recorder recorder;
        AssetsManager manager(pack.c_str(), version.c_str(), storage().c_str());
        manager.setDelegate(&recorder);
        manager.update();
        engine::headless::step(3);
        EXPECT_TRUE(log.contains("no version file url, or no package url, or the package is not a zip file"));
        // Not even an error is posted; the frames stepped above would have delivered one.
        EXPECT_FALSE(recorder.finished());
    }
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(AssetsInstallTest, CreateDirectoryMakesEveryMissingLevelAndFailsOnAFileInTheWay)
{
    AssetsManager manager("", "", storage().c_str());
    EXPECT_TRUE(manager.createDirectory((storage() + "x/y/z/").c_str()));
    EXPECT_TRUE(engine::FileUtils::isDirectoryExist(storage() + "x/y/z"));
    // The folder exists by now, which counts as success, and the path may come without its
    // trailing slash.
    EXPECT_TRUE(manager.createDirectory((storage() + "x/y/z").c_str()));
    ASSERT_TRUE(engine::FileUtils::writeFile(storage() + "x/file", "in the way"));
    EXPECT_FALSE(manager.createDirectory((storage() + "x/file/below/").c_str()));
}

}  // namespace
}  // namespace assetstest
