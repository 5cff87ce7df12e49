// The machine scenes drawn by the GL renderer on an offscreen 960 x 640 surface: a winning spin with its line,
// the free-spin banner and a big win, left in the build's render-output/scenes folder for people to look at
// (the goldens of every scene at rest are in the picture tests).
#include "scenes/support/machine_windows.h"
#include "scenes/support/scene_stage.h"

#include "BigWinDialogEx.h"
#include "Game1.h"
#include "Game4.h"

#include "golden/offscreen_screen.h"

#include "render_gl/png_file.h"

#include "engine/file_utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

class ScenePictures : public SceneStage {
protected:
    void SetUp() override
    {
        SceneStage::SetUp();
        screen = testsupport::OffscreenScreen::open(960, 640);
        ASSERT_NE(screen, nullptr);
    }

    // The engine lets the GL renderer go while its context still lives.
    void TearDown() override
    {
        SceneStage::TearDown();
        screen.reset();
    }

    // Writes what the last frame drew as <name>.png; the picture shows more than a handful of colours.
    void shoot(const std::string& name)
    {
        const render_gl::RgbImage image = screen->read();
        ASSERT_EQ(image.width, 960);
        ASSERT_EQ(image.height, 640);
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3 * 97) {
            colours.insert(static_cast<std::uint32_t>(image.pixels[i] << 16 | image.pixels[i + 1] << 8 |
                                                      image.pixels[i + 2]));
        }
        EXPECT_GT(colours.size(), 10u) << name;
        ASSERT_TRUE(engine::FileUtils::createDirectories(GAME_SCENE_PICTURE_DIR));
        const std::string path = std::string(GAME_SCENE_PICTURE_DIR) + "/" + name + ".png";
        EXPECT_TRUE(render_gl::writePng(image, path)) << path;
    }

    std::unique_ptr<testsupport::OffscreenScreen> screen;
};

TEST_F(ScenePictures, AWinningSpinWithItsLine)
{
    Game4* game = open<Game4>();
    tapSpinShowing(game, winningWindow());
    ASSERT_TRUE(stepUntil([game] { return game->slotMachine->animateLayer->getChildrenCount() > 0; }, 8.0));
    stepSeconds(1.0);
    shoot("game4-winning-spin");
}

TEST_F(ScenePictures, TheFreeSpinBanner)
{
    Game4* game = open<Game4>();
    tapSpinShowing(game, scatterWindow<ViewOfGame<Game4>>());
    ASSERT_TRUE(stepUntil([game] { return game->spinStatus == GameEx::kStatusFree; }, 8.0));
    stepSeconds(1.5);
    shoot("game4-free-spin-banner");
}

TEST_F(ScenePictures, ABigWin)
{
    Game1* game = open<Game1>();
    // Five 4s across the bottom row, and three of a kind above: over five times the bet.
    tapSpinShowing(game, {{{1, 1, 1, 3, 4}, {2, 2, 2, 5, 6}, {3, 3, 3, 7, 8}, {4, 4, 4, 4, 4}}});
    ASSERT_TRUE(stepUntil([game] { return !childrenOf<BigWinDialogEx>(game).empty(); }, 8.0));
    stepSeconds(1.2);
    shoot("game1-big-win");
}

}  // namespace
