/*
 * Makes pack installations fail against a test server and checks that the pack already on disk
 * survives them. The fixture installs version 1 and takes snapshots of the storage and the
 * settings; a test then publishes a faulty version 2, runs it through offerNewer() and compares
 * with expectInstalledPackIntact(). offerNewer() has to come first, because it records the package
 * file path that the comparison leaves out. What becomes of the download depends on the fault: a
 * broken archive is removed, while a good one that met a missing folder or a file in the way is
 * kept.
 */
#include "assets/support/assets_fixture.h"

#include "assets/AssetsTransferLimits.h"

#include "engine/file_utils.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace assetstest {
namespace {

using ErrorCode = AssetsManager::ErrorCode;

const std::vector<PackEntry> installedPack{{"ass-qv-3/", ""}, {"ass-qv-3/a.txt", "alpha"}};
// n.txt lies between two other files, so damage to it is met after a good entry and before the
// last one. Its text occurs in no other entry, which lets a test pick it out.
const std::vector<PackEntry> newerPack{{"ass-qv-3/", ""},
                                       {"ass-qv-3/a.txt", "alpha 2"},
                                       {"ass-qv-3/n.txt", "november"},
                                       {"ass-qv-3/z.txt", "zulu, the last entry"}};

// Version 1 of machine 3 is installed; each case offers version 2 and must leave version 1 as it was.
class AssetsFailureTest : public AssetsTest {
protected:
    // The snapshots need the finished installation, and the requests and log lines it caused have
    // to be gone before a test counts its own. Reading the server's requests also empties the
    // list, so the result is dropped here.
    void SetUp() override
    {
        AssetsTest::SetUp();
        install(3, "1", installedPack);
        installed = storageFiles();
        settingsBefore = playerSettings();
        server->requests();
        log.clear();
    }

    // Offers version 2 and runs the installation to its end; the error codes posted.
    std::vector<ErrorCode> offerNewer(bool expectPositiveCheck = true)
    {
        // Declared before the manager so that it is destroyed after it: the manager reports to
        // this object.
        Recorder recorder;
        auto manager = makeManager(3, recorder);
        packageFile = manager->packageFilePath();
        const bool positive = manager->checkUpdate();
        EXPECT_EQ(positive, expectPositiveCheck);
        // A negative check has already posted its error, so there is a result to wait for below
        // even without update().
        if (positive) {
            manager->update();
        }
        EXPECT_TRUE(runUntil([&] { return recorder.finished(); }));
        EXPECT_EQ(recorder.successes, 0);
        return recorder.errors;
    }

    // The package file is left out because it stays after some failures and goes after others;
    // tests that care look for it themselves. Before offerNewer() has run, packageFile is empty
    // and nothing is left out.
    void expectInstalledPackIntact()
    {
        auto files = storageFiles();
        files.erase(std::filesystem::path(packageFile).filename().string());
        EXPECT_EQ(files, installed);
        EXPECT_EQ(setting("ver-qv-3-cur"), "1");
        EXPECT_EQ(playerSettings(), settingsBefore);
        EXPECT_EQ(engine::FileUtils::getInstance()->fullPathForFilename("ass-qv-3/a.txt"), storage() + "ass-qv-3/a.txt");
    }

    // Relative path to content; a folder has a trailing slash and empty content, as in "ass-qv-3/"
    // with "".
    std::map<std::string, std::string> installed;
    std::map<std::string, std::string> settingsBefore;
    std::string packageFile;
};

// rule is a command for the test server, or null when the test changes the served files instead.
// versionFails tells which transfer breaks: with true checkUpdate() already returns false, with
// false the check succeeds and the pack fails.
struct NetworkCase {
    const char* name;
    const char* rule;
    bool versionFails;
};

void PrintTo(const NetworkCase& networkCase, std::ostream* out)
{
    *out << networkCase.name;
}

class AssetsNetworkFailureTest : public AssetsFailureTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(AssetsNetworkFailureTest, IsANetworkFailureThatKeepsTheInstalledPack)
{
    const NetworkCase& networkCase = GetParam();
    publishVersion(3, "2");
    publishPack(3, newerPack);
    if (networkCase.rule != nullptr) {
        ASSERT_TRUE(server->command(networkCase.rule));
    }
    // Cases without a rule are told apart by name. One renamed in the list below must be renamed
    // here too, or its fault is not set up and the update succeeds.
    if (std::string(networkCase.name) == "VersionFileMissing") {
        std::filesystem::remove(serverRoot() + versionFileName(3));
    }
    if (std::string(networkCase.name) == "PackMissing") {
        std::filesystem::remove(serverRoot() + packFileName(3));
    }
    if (std::string(networkCase.name) == "VersionFileTooLong") {
        // One digit and 1024 spaces make 1025 bytes. The text still reads as 2, which is newer
        // than 1, so the length alone gets it refused.
        publishVersion(3, std::string(1024, ' ').insert(0, 1, '2'));
    }
    EXPECT_EQ(offerNewer(!networkCase.versionFails), std::vector<ErrorCode>{AssetsManager::NETWORK_FAILED});
    expectInstalledPackIntact();
    EXPECT_FALSE(engine::FileUtils::isFileExist(packageFile));
    EXPECT_EQ(setting("ver-qv-3-srv"), "");
    if (networkCase.versionFails) {
        EXPECT_EQ(server->requests().size(), 1u);
        EXPECT_EQ(log.countContaining("can not get version file content, error code is "), 1);
    } else {
        EXPECT_TRUE(log.contains("error when download package"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, AssetsNetworkFailureTest,
    ::testing::Values(NetworkCase{"VersionFileMissing", nullptr, true},
                      // An error page that reads like a newer version is not taken for one.
                      NetworkCase{"VersionFileUnavailable", "status /ver-qv-3-srv 503", true},
                      NetworkCase{"VersionFileTooLong", nullptr, true},
                      NetworkCase{"PackMissing", nullptr, false},
                      NetworkCase{"PackUnavailable", "status /ass-qv-3.zip 503", false},
                      NetworkCase{"PackCutShort", "cut /ass-qv-3.zip 120", false}),
    [](const ::testing::TestParamInfo<NetworkCase>& param) { return param.param.name; });

TEST_F(AssetsFailureTest, StalledPackTransferIsAbortedAsANetworkFailure)
{
    vornalt::extension2::AssetsTransferLimits limits;
    // One second without data ends the transfer, which keeps the test short. The limit has to be
    // set before offerNewer() starts the transfer.
    limits.stallDuration = std::chrono::seconds(1);
    vornalt::extension2::setAssetsTransferLimits(limits);
    publishVersion(3, "2");
    publishPack(3, newerPack);
    ASSERT_TRUE(server->command("stall /ass-qv-3.zip 100"));
    EXPECT_EQ(offerNewer(), std::vector<ErrorCode>{AssetsManager::NETWORK_FAILED});
    expectInstalledPackIntact();
    EXPECT_FALSE(engine::FileUtils::isFileExist(packageFile));
}

TEST_F(AssetsFailureTest, BrokenArchiveFailsTheUnpackAndIsRemovedSoTheNextVisitDownloadsItAgain)
{
    struct Damage {
        const char* name;
        bool truncate;
    };
    // The second round starts with version 2 recorded as pending and no package file, as the first
    // one left it. It meets its own damage only because the pack is fetched again.
    for (const Damage& damage : {Damage{"checksum of the middle entry", false}, Damage{"archive cut short", true}}) {
        SCOPED_TRACE(damage.name);
        publishVersion(3, "2");
        publishPack(3, newerPack);
        const std::string served = serverRoot() + packFileName(3);
        if (damage.truncate) {
            // A zip archive ends with a directory record of at least 22 bytes, so losing 40 makes
            // it impossible to open. The server sends the shortened file whole, which makes this
            // an unpack failure and not a network one.
            std::filesystem::resize_file(served, std::filesystem::file_size(served) - 40);
        } else {
            ASSERT_TRUE(damageFirst(served, "november"));
        }
        EXPECT_EQ(offerNewer(), std::vector<ErrorCode>{AssetsManager::UNZIP_FAILED});
        expectInstalledPackIntact();
        EXPECT_FALSE(engine::FileUtils::isFileExist(packageFile));
        // The download itself was complete and is recorded; the next visit finds no kept file and fetches it.
        EXPECT_EQ(setting("ver-qv-3-srv"), "2");
    }
    EXPECT_TRUE(log.contains("the content of ass-qv-3/n.txt does not match its checksum"));
    EXPECT_TRUE(log.contains("can not open downloaded zip file " + packageFile));
}

TEST_F(AssetsFailureTest, PackOverTheUnpackLimitsIsBrokenAndRemoved)
{
    // The pack's folder and the 10000 below it make 10001 entries, one over the limit named in the
    // log.
    std::vector<PackEntry> tooManyEntries{{"ass-qv-3/", ""}};
    for (int index = 0; index < 10000; ++index) {
        tooManyEntries.push_back({"ass-qv-3/d" + std::to_string(index) + "/", ""});
    }
    const struct {
        const char* name;
        std::vector<PackEntry> entries;
        // An entry whose declared size is set past the byte limit.
        const char* oversized;
        const char* logged;
    } cases[] = {
        {"more entries than the unpack takes", tooManyEntries, nullptr, "more than 10000 entries"},
        {"an entry declaring more bytes than the unpack takes", newerPack, "ass-qv-3/n.txt", "past 268435456 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        publishVersion(3, "2");
        publishPack(3, c.entries);
        if (c.oversized != nullptr) {
            // 300 << 20 is 314572800 bytes, above the limit of 268435456. Just the declared size
            // is changed, so the refusal rests on the declaration and no large file is needed.
            ASSERT_TRUE(declareSize(serverRoot() + packFileName(3), c.oversized, 300u << 20));
        }
        EXPECT_EQ(offerNewer(), std::vector<ErrorCode>{AssetsManager::UNZIP_FAILED});
        expectInstalledPackIntact();
        EXPECT_EQ(log.countContaining(c.logged), 1);
        EXPECT_TRUE(log.contains("the downloaded package " + packageFile + " can not be unpacked and was removed"));
        EXPECT_FALSE(engine::FileUtils::isFileExist(packageFile));
        EXPECT_EQ(setting("ver-qv-3-srv"), "2");
    }
}

TEST_F(AssetsFailureTest, FileEntryWhoseFolderIsNeitherInstalledNorListedFailsTheUnpack)
{
    publishVersion(3, "2");
    // The file entry comes before the entry of its folder, which is not on disk either, so opening
    // x.txt fails when its turn comes. a.txt was read without trouble by then, yet the storage
    // must still hold its old text: a failed unpack installs no part of the pack.
    publishPack(3, {{"ass-qv-3/a.txt", "alpha 2"}, {"ass-qv-3/new/x.txt", "x-ray"}, {"ass-qv-3/new/", ""}});
    EXPECT_EQ(offerNewer(), std::vector<ErrorCode>{AssetsManager::UNZIP_FAILED});
    expectInstalledPackIntact();
    EXPECT_TRUE(log.contains("can not open destination file " + storage() + "ass-qv-3/new/x.txt"));
    // Nothing is wrong with the archive: it is kept for the next visit.
    EXPECT_TRUE(engine::FileUtils::isFileExist(packageFile));
    EXPECT_EQ(setting("ver-qv-3-srv"), "2");
}

TEST_F(AssetsFailureTest, FolderEntryWhereAnInstalledFileStandsFailsTheUnpackAndKeepsTheDownload)
{
    publishVersion(3, "2");
    publishPack(3, {{"ass-qv-3/", ""}, {"ass-qv-3/a.txt/", ""}, {"ass-qv-3/a.txt/b.txt", "bravo"}});
    EXPECT_EQ(offerNewer(), std::vector<ErrorCode>{AssetsManager::UNZIP_FAILED});
    expectInstalledPackIntact();
    EXPECT_TRUE(log.contains("can not create directory " + storage() + "ass-qv-3/a.txt/"));
    // The storage folder is at fault, not the archive: the download is kept for the next visit.
    EXPECT_TRUE(engine::FileUtils::isFileExist(packageFile));
    EXPECT_EQ(setting("ver-qv-3-srv"), "2");
}

TEST_F(AssetsFailureTest, PackageFileThatCannotBeCreatedFailsBeforeThePackIsAskedFor)
{
    publishVersion(3, "2");
    publishPack(3, newerPack);
    Recorder unused;
    const std::string blocked = makeManager(3, unused)->packageFilePath();
    ASSERT_TRUE(std::filesystem::create_directory(blocked));
    server->requests();

    EXPECT_EQ(offerNewer(), std::vector<ErrorCode>{AssetsManager::FILE_CREATE_FAILED});
    EXPECT_TRUE(log.contains("can not create file " + blocked));
    EXPECT_FALSE(log.contains("error when download package"));
    const std::vector<std::string> requests = server->requests();
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(),
                             [](const std::string& line) { return line.find(".zip") != std::string::npos; }));
    EXPECT_EQ(setting("ver-qv-3-srv"), "") << "nothing was downloaded";
    // Has to go before the comparison: storageFiles() lists a folder with a trailing slash, so it
    // would not match the plain file name that expectInstalledPackIntact() leaves out. remove()
    // can delete it because it is empty.
    std::filesystem::remove(blocked);
    expectInstalledPackIntact();
}

struct HostileName {
    const char* name;
    std::string entry;
};

void PrintTo(const HostileName& hostile, std::ostream* out)
{
    *out << hostile.name;
}

class AssetsHostileNameTest : public AssetsFailureTest, public ::testing::WithParamInterface<HostileName> {};

TEST_P(AssetsHostileNameTest, IsRefusedAndNothingOfThePackLands)
{
    std::string entry = GetParam().entry;
    const std::string settingsFile =
        std::filesystem::path(engine::SettingsStore::getInstance()->getFilePath()).filename().string();
    // The name of the settings file comes from the running store, so the parameter holds a marker
    // that becomes the real path here.
    if (entry == "SETTINGS") {
        entry = "settings/" + settingsFile;
    }
    publishVersion(3, "2");
    publishPack(3, {{"ass-qv-3/", ""}, {"ass-qv-3/a.txt", "alpha 2"}, {entry, "hostile"}, {"ass-qv-3/z.txt", "zulu"}});
    EXPECT_EQ(offerNewer(), std::vector<ErrorCode>{AssetsManager::UNZIP_FAILED});
    expectInstalledPackIntact();
    // Both names with ".." would end here: "../escape.txt" directly, "ass-qv-3/../../escape.txt"
    // by leaving first the pack folder and then the storage folder.
    EXPECT_FALSE(engine::FileUtils::isFileExist(storage() + "../escape.txt"));
    EXPECT_FALSE(engine::FileUtils::isFileExist("/tmp/abs-entry.txt"));
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("zip entry refused", 0) == 0; }),
              1);
    // The store on disk still holds the player's settings; of the downloader's, only the pending version.
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->open(store->getFolder());
    EXPECT_EQ(playerSettings(), settingsBefore);
    EXPECT_EQ(setting("ver-qv-3-cur"), "1");
    EXPECT_EQ(setting("ver-qv-3-srv"), "2");
}

// The long names count the nine bytes of "ass-qv-3/": 9 + 503 is 512 and 9 + 691 is 700. The name
// with a zero byte passes its length, 9 + 3 + 1 + 4 = 17, because a plain C string would end at
// the zero and leave the ordinary name "ass-qv-3/nul".
INSTANTIATE_TEST_SUITE_P(
    Names, AssetsHostileNameTest,
    ::testing::Values(HostileName{"Empty", ""}, HostileName{"Absolute", "/tmp/abs-entry.txt"},
                      HostileName{"ParentComponent", "ass-qv-3/../../escape.txt"},
                      HostileName{"ParentOnly", "../escape.txt"}, HostileName{"Backslash", "ass-qv-3\\b.txt"},
                      HostileName{"Nul", std::string("ass-qv-3/nul\0.txt", 17)},
                      HostileName{"Of512Bytes", "ass-qv-3/" + std::string(503, 'n')},
                      HostileName{"Of700Bytes", "ass-qv-3/" + std::string(691, 'n')},
                      HostileName{"ThePackageFile", "ass-qv-3.zip.download"},
                      HostileName{"TheSettingsStore", "SETTINGS"}),
    [](const ::testing::TestParamInfo<HostileName>& param) { return param.param.name; });

TEST_F(AssetsFailureTest, LinkInTheInstalledTreeIsNeverFollowed)
{
    testsupport::TempFolder outside;
    std::filesystem::create_directory_symlink(outside.path(), storage() + "linked");
    // Taken again because the link now belongs to the storage and the snapshot of SetUp() lacks
    // it.
    installed = storageFiles();
    publishVersion(3, "2");
    publishPack(3, {{"ass-qv-3/a.txt", "alpha 2"}, {"linked/x.txt", "x-ray"}});
    EXPECT_EQ(offerNewer(), std::vector<ErrorCode>{AssetsManager::UNZIP_FAILED});
    expectInstalledPackIntact();
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
}

}  // namespace
}  // namespace assetstest
