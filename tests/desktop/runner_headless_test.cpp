// The built runner, started as scripts/run starts it: headless on a machine without display, it plays the game
// from its start-up scene, takes the scripted taps and back keys, and writes the screenshots it was asked for.
#include "engine/service_test_support.h"

#include "render_gl/png_file.h"

#include "engine/settings_store.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

class RunnerHeadlessTest : public ::testing::Test {
protected:
    // The runner's exit status; its data folder is a temporary one, no display is offered, the game's server
    // settings are those of the arguments alone, its draws are seeded with `seed` when that is set, and what it
    // logs goes to logFile().
    int run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> environment = {"XDG_DATA_HOME=" + folder.path() + "data", "HOME=" + folder.path()};
        if (!seed.empty()) {
            environment.push_back("GAME_SEED=" + seed);
        }
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            const bool replaced = entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                                  entry.rfind("XDG_DATA_HOME=", 0) == 0 || entry.rfind("HOME=", 0) == 0 ||
                                  entry.rfind("GREVO_CONFIG_URL=", 0) == 0 || entry.rfind("GREVO_ASSET_URL=", 0) == 0 ||
                                  entry.rfind("GAME_SEED=", 0) == 0;
            if (!replaced) {
                environment.push_back(entry);
            }
        }
        std::vector<std::string> argv = {GAME_RUNNER};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> argvPointers;
        for (std::string& argument : argv) {
            argvPointers.push_back(argument.data());
        }
        argvPointers.push_back(nullptr);
        std::vector<char*> environmentPointers;
        for (std::string& entry : environment) {
            environmentPointers.push_back(entry.data());
        }
        environmentPointers.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, logFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, GAME_RUNNER, &actions, nullptr, argvPointers.data(), environmentPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << GAME_RUNNER;
            return -1;
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            ADD_FAILURE() << "the runner did not exit normally";
            return -1;
        }
        return WEXITSTATUS(status);
    }

    std::string logFile() const { return folder.path() + "runner.log"; }
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        std::ifstream file(logFile());
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    bool logged(const std::string& start) const
    {
        const std::vector<std::string> lines = logLines();
        return std::any_of(lines.begin(), lines.end(), [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
    }

    // The settings store of the game's data folder, as the next start will find it.
    engine::SettingsStore* savedStore()
    {
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        store->open(folder.path() + "data/grevo-slots/settings/");
        return store;
    }
    // The last ">>info saved:" line of the run: the balances the game held when it last saved them.
    std::string lastSave() const
    {
        std::string last;
        for (const std::string& line : logLines()) {
            if (line.rfind(">>info saved:", 0) == 0) {
                last = line;
            }
        }
        return last;
    }

    service_test::TempFolder folder;
    std::string seed;
};

TEST_F(RunnerHeadlessTest, WritesAScreenshotOfTheFirstSceneAndEndsCleanly)
{
    const std::string shot = folder.path() + "first.png";
    // The shot is due at 2 s, inside the 3 s of the run. Status 0 is required before the picture
    // is looked at.
    ASSERT_EQ(run({"--headless", "--seconds", "3", "--shot", "2:" + shot}), 0);
    const std::optional<render_gl::RgbImage> image = render_gl::readPng(shot);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 960);
    EXPECT_EQ(image->height, 640);
    // The engine's end flushed the settings store into the data folder.
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "data/grevo-slots/settings"));
}

TEST_F(RunnerHeadlessTest, TheSurfaceTakesTheAskedSizeAndEveryShotIsWritten)
{
    const std::string early = folder.path() + "early.png";
    const std::string late = folder.path() + "late.png";
    // No --seconds is given, so the runner has to end by itself once its script is through;
    // otherwise run() would wait for ever. The tap falls between the two shots, at the middle of
    // the surface.
    ASSERT_EQ(run({"--headless", "--size", "1280x720", "--shot", "0:" + early, "--shot", "0.5:" + late, "--tap",
                   "0.25:640,360"}),
              0);
    for (const std::string& file : {early, late}) {
        const std::optional<render_gl::RgbImage> image = render_gl::readPng(file);
        ASSERT_TRUE(image.has_value()) << file;
        EXPECT_EQ(image->width, 1280);
        EXPECT_EQ(image->height, 720);
    }
}

TEST_F(RunnerHeadlessTest, AScreenshotThatCannotBeWrittenFailsTheRunButNotTheOtherShots)
{
    const std::string written = folder.path() + "written.png";
    const std::string lost = folder.path() + "no-such-folder/lost.png";
    // The shot that fails is due first, so the other one exists only if the run carries on after
    // the failure. The loss still shows in the exit status, 1.
    EXPECT_EQ(run({"--headless", "--shot", "0.1:" + lost, "--shot", "0.2:" + written}), 1);
    EXPECT_TRUE(render_gl::readPng(written).has_value());
    EXPECT_FALSE(std::filesystem::exists(lost));
}

TEST_F(RunnerHeadlessTest, AScreenshotDueAfterTheEndFailsTheRun)
{
    const std::string inTime = folder.path() + "in-time.png";
    const std::string tooLate = folder.path() + "too-late.png";
    // The run ends at 0.5 s, before the second shot's time of 1 s. A shot never reached counts as
    // a failure just like one that cannot be written.
    EXPECT_EQ(run({"--headless", "--seconds", "0.5", "--shot", "0.25:" + inTime, "--shot", "1:" + tooLate}), 1);
    EXPECT_TRUE(render_gl::readPng(inTime).has_value());
    EXPECT_FALSE(std::filesystem::exists(tooLate));
}

TEST_F(RunnerHeadlessTest, OfflineItOpensOnTheStartUpSceneAndReachesTheLobbyWithinASecond)
{
    ASSERT_EQ(run({"--headless", "--seconds", "1"}), 0);
    // The default configuration address is a closed port on the loopback: refused at once, no name looked up.
    EXPECT_TRUE(logged(">>querying, uid:, query:https://127.0.0.1:1/com.vornhalt.grevoslots2"));
    EXPECT_TRUE(logged(">> query error:"));
    // The lobby's strip is built as the lobby is.
    EXPECT_TRUE(logged("bg factor:"));
}

// A fresh player's first spin shows the scripted window of new installers, which pays more than its bet; the
// shots before and after it are left in the build tree.
TEST_F(RunnerHeadlessTest, ATapOnTheSpinButtonOfTheFirstMachineSceneSpinsAndWins)
{
    std::filesystem::create_directories(GAME_RUNNER_SHOT_DIR);
    const std::string before = std::string(GAME_RUNNER_SHOT_DIR) + "/runner-before-spin.png";
    const std::string after = std::string(GAME_RUNNER_SHOT_DIR) + "/runner-after-win.png";
    // The lobby stands from 1.2 s on; machine 1's card button at (350, 214) of the layout is window pixel
    // (350, 426), y down. The machine scene stands from 2.8 s on; its spin button at (867.5, 92.5) of the
    // layout is window pixel (867.5, 547.5).
    ASSERT_EQ(run({"--headless", "--tap", "1.5:350,426", "--shot", "3.3:" + before, "--tap", "3.5:867.5,547.5",
                   "--shot", "9:" + after}),
              0);
    const std::optional<render_gl::RgbImage> rest = render_gl::readPng(before);
    const std::optional<render_gl::RgbImage> won = render_gl::readPng(after);
    ASSERT_TRUE(rest.has_value() && won.has_value());
    EXPECT_NE(rest->pixels, won->pixels);

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->open(folder.path() + "data/grevo-slots/settings/");
    EXPECT_GT(std::stoll(store->getStringForKey("chips", "0")), 3000);
}

// The whole road on a screen wide enough to show the first five cards of the lobby: the start-up, the lobby,
// machine 4, a spin, home, the lobby, machine 1 and the back key, with a screenshot at each step; the next
// start finds the balances the game saved at the end.
TEST_F(RunnerHeadlessTest, TheWholeRoadFromTheStartUpThroughTwoMachinesToTheBackKeyKeepsTheBalances)
{
    {
        engine::SettingsStore* store = savedStore();
        // Level 15 opens machine 4; the timed bonus is ready.
        store->setStringForKey("chips", "50000");
        store->setStringForKey("gems", "10");
        store->setStringForKey("exp", "180000");
        store->setStringForKey("time", "0");
        ASSERT_TRUE(store->flush());
    }
    // The first spin of machine 4 with these draws pays no bonus game and no big win.
    seed = "7";
    std::filesystem::create_directories(GAME_RUNNER_SHOT_DIR);
    const auto shot = [](const char* name) { return std::string(GAME_RUNNER_SHOT_DIR) + "/road-" + name + ".png"; };
    // 2560 x 640 pixels: the layout's offset is 800, the lobby's strip starts at the screen's left edge.
    // Window pixels, y down: machine 4's card button (2110, 426), machine 1's (350, 426); the spin button
    // (1667.5, 547.5); the home button (881, 46.5).
    ASSERT_EQ(run({"--headless", "--size", "2560x640",
                   "--shot", "0.1:" + shot("1-start-up"),
                   "--shot", "1.5:" + shot("2-lobby"),
                   "--tap", "1.6:2110,426",
                   "--shot", "3.2:" + shot("3-machine-4"),
                   "--tap", "3.3:1667.5,547.5",
                   "--shot", "8:" + shot("4-spun"),
                   "--tap", "8.5:881,46.5",
                   "--shot", "9.5:" + shot("5-lobby-again"),
                   "--tap", "9.6:350,426",
                   "--shot", "11.5:" + shot("6-machine-1"),
                   "--back", "12"}),
              0);
    for (const char* line : {"bg factor:", "tap game:4", "tap game:1", ">>onKeyReleased:1"}) {
        EXPECT_TRUE(logged(line)) << line;
    }
    std::vector<render_gl::RgbImage> pictures;
    for (const char* name : {"1-start-up", "2-lobby", "3-machine-4", "4-spun", "5-lobby-again", "6-machine-1"}) {
        const std::optional<render_gl::RgbImage> picture = render_gl::readPng(shot(name));
        ASSERT_TRUE(picture.has_value()) << name;
        EXPECT_EQ(picture->width, 2560);
        pictures.push_back(*picture);
    }
    EXPECT_NE(pictures[1].pixels, pictures[2].pixels) << "the machine replaced the lobby";
    EXPECT_NE(pictures[2].pixels, pictures[3].pixels) << "the spin changed the reels";
    EXPECT_NE(pictures[4].pixels, pictures[5].pixels) << "machine 1 replaced the lobby";

    const std::string savedAtTheEnd = lastSave();
    engine::SettingsStore* store = savedStore();
    const std::string chips = store->getStringForKey("chips", "");
    const std::string gems = store->getStringForKey("gems", "");
    const std::string xp = store->getStringForKey("exp", "");
    EXPECT_NE(chips, "50000") << "the spin was paid for";
    EXPECT_EQ(savedAtTheEnd.rfind(">>info saved:chips:" + chips + ", gems:" + gems + ", exp:" + xp + ",", 0), 0u)
        << savedAtTheEnd;

    // The next start: collecting the lobby's bonus of 600 (level 15) saves the balances it started from.
    ASSERT_EQ(run({"--headless", "--size", "2560x640", "--tap", "2:1283,590.5", "--seconds", "3"}), 0);
    const std::string afterRestart = lastSave();
    EXPECT_EQ(afterRestart.rfind(">>info saved:chips:" + std::to_string(std::stoll(chips) + 600) + ", gems:" + gems +
                                     ", exp:" + xp + ",",
                                 0),
              0u)
        << afterRestart;
}

TEST_F(RunnerHeadlessTest, ABadCommandLineStopsBeforeTheGameStarts)
{
    // Status 2 sets a bad command line apart from the 1 of a failed shot. The absent data folder
    // shows that nothing was stored.
    EXPECT_EQ(run({"--headless", "--size", "wide"}), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "data"));
}

}  // namespace
