// Pictures of the lobby at rest, scrolled and at the right end of its strip, drawn offscreen and left in the
// build's render-output/pictures folder for people to look at: the strip moves the cards by whole card widths
// and the background a little.
#include "picture_stage.h"

#include "LobbyGrevo.h"
#include "game/support/front_stage.h"
#include "utils/comp/CCLayerPara.h"

#include "render_gl/png_file.h"

#include "engine/file_utils.h"
#include "engine/table_view.h"
#include "engine/wall_clock.h"

#include <cstdint>
#include <string>

namespace {

namespace headless = engine::headless;

class LobbyPictures : public picture_test::OnScreen<testsupport::FrontStage> {
protected:
    static void keep(const std::string& name, const render_gl::RgbImage& frame)
    {
        const std::string folder = GAME_RENDER_OUTPUT_DIR;
        ASSERT_TRUE(engine::FileUtils::createDirectories(folder));
        EXPECT_TRUE(render_gl::writePng(frame, folder + "/" + name + ".png")) << name;
    }
};

bool uniform(const render_gl::RgbImage& image)
{
    for (std::size_t i = 3; i < image.pixels.size(); ++i) {
        if (image.pixels[i] != image.pixels[i % 3]) {
            return false;
        }
    }
    return true;
}

TEST_F(LobbyPictures, AtRestScrolledAndAtTheRightEnd)
{
    // Level 15, half an hour into the bonus hour.
    startStage({{"chips", "5000"}, {"exp", "180000"}, {"time", "1700000000"}});
    ASSERT_TRUE(openScreen(960, 640));
    headless::setFrameDt(kDt);
    engine::setWallClockSource([] { return std::int64_t{1700001800}; });
    enter(LobbyGrevo::scene());
    const render_gl::RgbImage rest = frameAfter(1.5);
    EXPECT_FALSE(uniform(rest));
    keep("lobby_at_rest", rest);

    engine::TableView* table = find<CCLayerPara>(running<LobbyGrevo>())->getTableView();
    table->setContentOffset({-1800.0f, 0.0f});
    const render_gl::RgbImage scrolled = frameAfter(0.0);
    keep("lobby_scrolled", scrolled);
    table->setContentOffset(table->minContainerOffset());
    const render_gl::RgbImage rightEnd = frameAfter(0.0);
    keep("lobby_at_the_right_end", rightEnd);
    EXPECT_NE(rest.pixels, scrolled.pixels);
    EXPECT_NE(scrolled.pixels, rightEnd.pixels);
}

}  // namespace
