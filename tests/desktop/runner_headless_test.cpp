// The built runner, started as scripts/run starts it: headless on a machine without display, it plays the
// first scene and writes the screenshots it was asked for.
#include "engine/service_test_support.h"

#include "render_gl/png_file.h"

#include "engine/settings_store.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

class RunnerHeadlessTest : public ::testing::Test {
protected:
    // The runner's exit status; its data folder is a temporary one and no display is offered.
    int run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> environment = {"XDG_DATA_HOME=" + folder.path() + "data", "HOME=" + folder.path()};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("HOME=", 0) != 0) {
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

        pid_t child = 0;
        if (posix_spawn(&child, GAME_RUNNER, nullptr, nullptr, argvPointers.data(), environmentPointers.data()) != 0) {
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

    service_test::TempFolder folder;
};

TEST_F(RunnerHeadlessTest, WritesAScreenshotOfTheFirstSceneAndEndsCleanly)
{
    const std::string shot = folder.path() + "first.png";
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
    EXPECT_EQ(run({"--headless", "--shot", "0.1:" + lost, "--shot", "0.2:" + written}), 1);
    EXPECT_TRUE(render_gl::readPng(written).has_value());
    EXPECT_FALSE(std::filesystem::exists(lost));
}

TEST_F(RunnerHeadlessTest, AScreenshotDueAfterTheEndFailsTheRun)
{
    const std::string inTime = folder.path() + "in-time.png";
    const std::string tooLate = folder.path() + "too-late.png";
    EXPECT_EQ(run({"--headless", "--seconds", "0.5", "--shot", "0.25:" + inTime, "--shot", "1:" + tooLate}), 1);
    EXPECT_TRUE(render_gl::readPng(inTime).has_value());
    EXPECT_FALSE(std::filesystem::exists(tooLate));
}

// A fresh player's first spin shows the scripted window of new installers, which pays more than its bet; the
// shots before and after it are left in the build tree.
TEST_F(RunnerHeadlessTest, ATapOnTheSpinButtonOfTheFirstMachineSceneSpinsAndWins)
{
    std::filesystem::create_directories(GAME_RUNNER_SHOT_DIR);
    const std::string before = std::string(GAME_RUNNER_SHOT_DIR) + "/runner-before-spin.png";
    const std::string after = std::string(GAME_RUNNER_SHOT_DIR) + "/runner-after-win.png";
    // The spin button stands at (867.5, 92.5) of the layout: window pixel (867.5, 547.5), y down.
    ASSERT_EQ(run({"--headless", "--shot", "1:" + before, "--tap", "1.5:867.5,547.5", "--shot", "7:" + after}), 0);
    const std::optional<render_gl::RgbImage> rest = render_gl::readPng(before);
    const std::optional<render_gl::RgbImage> won = render_gl::readPng(after);
    ASSERT_TRUE(rest.has_value() && won.has_value());
    EXPECT_NE(rest->pixels, won->pixels);

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->open(folder.path() + "data/grevo-slots/settings/");
    EXPECT_GT(std::stoll(store->getStringForKey("chips", "0")), 3000);
}

TEST_F(RunnerHeadlessTest, ABadCommandLineStopsBeforeTheGameStarts)
{
    EXPECT_EQ(run({"--headless", "--size", "wide"}), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "data"));
}

}  // namespace
