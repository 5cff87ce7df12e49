// The lobby drawn by the GL renderer, at rest and scrolled, left in the build's render-output/lobby folder for
// people to look at: the strip moves the cards a whole card's width and the background a little.
#include "LobbyGrevo.h"
#include "game/support/front_stage.h"
#include "utils/comp/CCLayerPara.h"

#include "render_gl/gl_renderer.h"
#include "render_gl/offscreen_surface.h"
#include "render_gl/png_file.h"

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/testing/headless.h"
#include "engine/wall_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace headless = engine::headless;

class LobbyPictures : public testsupport::FrontStage {
protected:
    void TearDown() override
    {
        // The engine's reset lets the GL renderer go while its context still lives.
        FrontStage::TearDown();
        surface.reset();
    }

    // The surface comes first because the renderer needs its context. If either cannot be made the
    // result is false and the director keeps the renderer it had.
    bool drawOffscreen()
    {
        surface = render_gl::OffscreenSurface::create(960, 640);
        std::unique_ptr<render_gl::GLRenderer> renderer = surface ? render_gl::GLRenderer::create() : nullptr;
        if (renderer == nullptr) {
            return false;
        }
        engine::Director::getInstance()->setRenderer(std::move(renderer));
        return true;
    }

    // Steps one frame before reading, so a scroll offset set just before the call is in the
    // picture. A failed write is reported, but the image is still returned.
    render_gl::RgbImage shoot(const std::string& name)
    {
        headless::step();
        render_gl::RgbImage image = surface->readPixels();
        const std::string pictures = GAME_LOBBY_PICTURE_DIR;
        EXPECT_TRUE(engine::FileUtils::createDirectories(pictures));
        EXPECT_TRUE(render_gl::writePng(image, pictures + "/" + name + ".png")) << name;
        return image;
    }

    std::unique_ptr<render_gl::OffscreenSurface> surface;
};

// Images of different sizes give false, so expecting true also requires equal sizes.
bool differ(const render_gl::RgbImage& first, const render_gl::RgbImage& second)
{
    return first.width == second.width && first.height == second.height && first.pixels != second.pixels;
}

bool uniform(const render_gl::RgbImage& image)
{
    // Compares each byte with the same channel of the first pixel: byte 7 with byte 7 % 3 = 1. An
    // empty image counts as uniform, so the test's EXPECT_FALSE fails on it too.
    for (std::size_t i = 3; i < image.pixels.size(); ++i) {
        if (image.pixels[i] != image.pixels[i % 3]) {
            return false;
        }
    }
    return true;
}

TEST_F(LobbyPictures, AtRestAndScrolled)
{
    startStage({{"chips", "5000"}, {"exp", "180000"}, {"time", "1700000000"}});
    ASSERT_TRUE(drawOffscreen()) << "no offscreen GL surface";
    headless::setFrameDt(kDt);
    // Fixes the clock 1800 s after the saved time, so the pictures do not depend on when the test
    // runs.
    engine::setWallClockSource([] { return std::int64_t{1700001800}; });
    enter(LobbyGrevo::scene());
    stepSeconds(1.5);
    const render_gl::RgbImage rest = shoot("lobby_at_rest");
    EXPECT_FALSE(uniform(rest));

    engine::TableView* table = find<CCLayerPara>(running<LobbyGrevo>())->getTableView();
    table->setContentOffset({-1800.0f, 0.0f});
    const render_gl::RgbImage scrolled = shoot("lobby_scrolled");
    // The end of the strip has to differ from the offset of -1800, or the last comparison would
    // see two equal pictures.
    table->setContentOffset(table->minContainerOffset());
    const render_gl::RgbImage rightEnd = shoot("lobby_at_the_right_end");
    EXPECT_TRUE(differ(rest, scrolled));
    EXPECT_TRUE(differ(scrolled, rightEnd));
}

}  // namespace
