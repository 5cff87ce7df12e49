/*
 * Destroys the downloader while it is at work or reporting and checks that nothing is heard of it
 * afterwards. A worker thread transfers and unpacks while results reach the delegate on the main
 * loop, so destruction has to stop and join the worker and drop the messages still waiting. The
 * tests see this in the thread count, which must return to its earlier value, and in the recorder,
 * which must not change during thirty further frames. Where a pack was installed before, the
 * storage must end with the old or the new one whole.
 */
#include "assets/support/assets_fixture.h"
#include "assets/support/thread_count.h"

#include "engine/file_utils.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace assetstest {
namespace {

using ErrorCode = AssetsManager::ErrorCode;

// The result during which the delegate destroys the manager. FirstProgress is the one that comes
// while the installation is still under way.
enum class Moment { Success, NoNewerVersion, NetworkFailure, UnzipFailure, FirstProgress };

struct DestroyCase {
    const char* name;
    Moment moment;
};

void PrintTo(const DestroyCase& destroyCase, std::ostream* out)
{
    *out << destroyCase.name;
}

class AssetsDestroyTest : public AssetsTest, public ::testing::WithParamInterface<DestroyCase> {};

// The loading scene destroys its downloader inside the result it handles; nothing may follow.
TEST_P(AssetsDestroyTest, DelegateMayDestroyTheDownloaderInsideAResult)
{
    const Moment moment = GetParam().moment;
    install(3, "1", {{"ass-qv-3/", ""}, {"ass-qv-3/a.txt", "alpha"}});
    const auto installed = storageFiles();
    // With version 1 on both sides the check itself posts the error, and update() is not called.
    publishVersion(3, moment == Moment::NoNewerVersion ? "1" : "2");
    // 2 << 20 is 2097152 bytes, enough for progress to be reported before the transfer is over.
    publishPack(3, {{"ass-qv-3/", ""}, {"ass-qv-3/a.txt", "alpha 2"}, {"ass-qv-3/big.bin", patterned(2 << 20)}});
    if (moment == Moment::NetworkFailure) {
        ASSERT_TRUE(server->command("status /ass-qv-3.zip 500"));
    } else if (moment == Moment::UnzipFailure) {
        ASSERT_TRUE(damageFirst(serverRoot() + packFileName(3), "alpha 2"));
    }
    // Taken after install() and before the new manager, so a worker left running would show as a
    // higher count.
    const std::size_t threadsBefore = threadCount();

    Recorder recorder;
    auto manager = makeManager(3, recorder);
    const std::string packageFile = manager->packageFilePath();
    std::size_t resultsAtDestruction = 0;
    recorder.then = [&] {
        const bool now = moment == Moment::FirstProgress ? !recorder.percents.empty() : recorder.finished();
        // The test for manager keeps the destruction to a single time. The size noted after it
        // includes the result being handled, so a later result would make the final size differ.
        if (now && manager) {
            manager.reset();
            resultsAtDestruction = recorder.frames.size();
        }
    };
    if (manager->checkUpdate()) {
        manager->update();
    }
    // Waits for the destruction and not for recorder.finished(), which stays false when the
    // manager goes at the first progress message.
    ASSERT_TRUE(runUntil([&] { return manager == nullptr; }));
    for (int frame = 0; frame < 30; ++frame) {
        engine::headless::waitForHandOver(std::chrono::milliseconds(0));
    }

    EXPECT_EQ(recorder.frames.size(), resultsAtDestruction) << "a result after the downloader was destroyed";
    EXPECT_EQ(threadCount(), threadsBefore);
    switch (moment) {
        case Moment::Success:
            EXPECT_EQ(recorder.successes, 1);
            EXPECT_EQ(engine::FileUtils::readText(storage() + "ass-qv-3/a.txt"), "alpha 2");
            break;
        case Moment::NoNewerVersion:
            EXPECT_EQ(recorder.errors, std::vector<ErrorCode>{AssetsManager::NO_NEWER_VERSION});
            break;
        case Moment::NetworkFailure:
            EXPECT_EQ(recorder.errors, std::vector<ErrorCode>{AssetsManager::NETWORK_FAILED});
            break;
        case Moment::UnzipFailure:
            EXPECT_EQ(recorder.errors, std::vector<ErrorCode>{AssetsManager::UNZIP_FAILED});
            break;
        case Moment::FirstProgress:
            // The transfer was stopped on the way: nothing of it is kept, the installed pack is untouched.
            EXPECT_EQ(recorder.successes, 0);
            EXPECT_EQ(storageFiles(), installed);
            EXPECT_FALSE(engine::FileUtils::isFileExist(packageFile));
            break;
    }
    if (moment != Moment::Success) {
        auto files = storageFiles();
        files.erase(std::filesystem::path(packageFile).filename().string());
        EXPECT_EQ(files, installed);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, AssetsDestroyTest,
                         ::testing::Values(DestroyCase{"InOnSuccess", Moment::Success},
                                           DestroyCase{"InOnErrorOfTheCheck", Moment::NoNewerVersion},
                                           DestroyCase{"InOnErrorOfTheDownload", Moment::NetworkFailure},
                                           DestroyCase{"InOnErrorOfTheUnpack", Moment::UnzipFailure},
                                           DestroyCase{"InTheFirstOnProgress", Moment::FirstProgress}),
                         [](const ::testing::TestParamInfo<DestroyCase>& param) { return param.param.name; });

TEST_F(AssetsTest, DestroyingTheDownloaderStopsAndJoinsAStalledWorkerAndDropsItsMessages)
{
    publishVersion(3, "1");
    publishPack(3, {{"ass-qv-3/", ""}, {"ass-qv-3/a.txt", "alpha"}});
    ASSERT_TRUE(server->command("stall /ass-qv-3.zip 60"));
    const std::size_t threadsBefore = threadCount();
    Recorder recorder;
    auto manager = makeManager(3, recorder);
    const std::string packageFile = manager->packageFilePath();
    ASSERT_TRUE(manager->checkUpdate());
    manager->update();
    EXPECT_EQ(threadCount(), threadsBefore + 1);
    // Drops the requests made so far, so that a version request caused by the refused check below
    // would show in the last loop.
    server->requests();

    // While the worker holds the version and the transfer, the client cannot start another check.
    EXPECT_FALSE(manager->checkUpdate());
    EXPECT_TRUE(log.contains("the pack is being installed; no version check until it ends"));

    manager.reset();
    // Compared right after the reset, without waiting: the destructor does not return before the
    // worker has ended.
    EXPECT_EQ(threadCount(), threadsBefore);
    for (int frame = 0; frame < 30; ++frame) {
        engine::headless::waitForHandOver(std::chrono::milliseconds(0));
    }
    EXPECT_TRUE(recorder.frames.empty());
    EXPECT_FALSE(engine::FileUtils::isFileExist(packageFile));
    EXPECT_EQ(setting("ver-qv-3-cur"), "<absent>");
    for (const std::string& request : server->requests()) {
        EXPECT_EQ(request.find("ver-qv-3-srv"), std::string::npos) << request;
    }
}

// The stop may come before, during or after the staging: whichever it is, no pack is left half installed,
// nothing staged stays behind, and the kept download, which is not at fault, is kept for the next visit.
TEST_F(AssetsTest, DestroyingTheDownloaderDuringTheUnpackLeavesOnePackWholeAndKeepsTheDownload)
{
    install(3, "1", {{"ass-qv-3/", ""}, {"ass-qv-3/a.txt", "alpha"}});
    const auto installed = storageFiles();
    std::vector<PackEntry> newer{{"ass-qv-3/", ""}, {"ass-qv-3/a.txt", "alpha 2"}};
    // Many small files make the unpack long enough for the destruction to fall into it. With the
    // folder and a.txt there are 3002 entries.
    for (int index = 0; index < 3000; ++index) {
        newer.push_back({"ass-qv-3/f" + std::to_string(index) + ".txt", std::to_string(index)});
    }
    publishVersion(3, "2");
    Recorder recorder;
    auto manager = makeManager(3, recorder);
    const std::string packageFile = manager->packageFilePath();
    // Downloaded on an earlier visit: the worker goes straight to the unpack.
    ASSERT_TRUE(writePack(packageFile, newer));
    // Equal to the server's version, this marks the package file as a finished download. The newer
    // pack is not published, so "alpha 2" can come from that file alone.
    engine::SettingsStore::getInstance()->setStringForKey("ver-qv-3-srv", "2");
    const auto keptBytes = engine::FileUtils::readText(packageFile);
    ASSERT_TRUE(manager->checkUpdate());
    manager->update();
    manager.reset();
    for (int frame = 0; frame < 30; ++frame) {
        engine::headless::waitForHandOver(std::chrono::milliseconds(0));
    }

    EXPECT_TRUE(recorder.frames.empty());
    auto files = storageFiles();
    files.erase(std::filesystem::path(packageFile).filename().string());
    // Either nothing changed or the whole pack landed. Both installed entries are also in the
    // newer pack, so a complete installation has exactly 3002 entries.
    if (files != installed) {
        EXPECT_EQ(files.size(), newer.size());
        EXPECT_EQ(files["ass-qv-3/a.txt"], "alpha 2");
        EXPECT_EQ(files["ass-qv-3/f2999.txt"], "2999");
    }
    EXPECT_EQ(engine::FileUtils::readText(packageFile), keptBytes);
    // Stays 1 even if the files of version 2 are in place, because the success was dropped with
    // the manager. The pending version and the kept file let the next visit unpack again.
    EXPECT_EQ(setting("ver-qv-3-cur"), "1");
    EXPECT_EQ(setting("ver-qv-3-srv"), "2");
}

}  // namespace
}  // namespace assetstest
