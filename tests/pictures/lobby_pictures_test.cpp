// Golden pictures of the lobby at rest, scrolled and at the right end of its strip: the strip moves the cards
// by whole card widths and the background a little.
#include "picture_stage.h"

#include "LobbyGrevo.h"
#include "game/support/front_stage.h"
#include "utils/comp/CCLayerPara.h"

#include "engine/table_view.h"
#include "engine/wall_clock.h"

#include <cstdint>
#include <cstdlib>

namespace {

namespace headless = engine::headless;

constexpr long kSeed = 31;

class LobbyPictures : public picture_test::OnScreen<testsupport::FrontStage> {};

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
    srand48(kSeed);
    enter(LobbyGrevo::scene());
    const render_gl::RgbImage rest = frameAfter(1.5);
    EXPECT_FALSE(uniform(rest));
    EXPECT_TRUE(matchesGolden("lobby-rest", rest));

    engine::TableView* table = find<CCLayerPara>(running<LobbyGrevo>())->getTableView();
    table->setContentOffset({-1800.0f, 0.0f});
    const render_gl::RgbImage scrolled = frameAfter(0.0);
    EXPECT_TRUE(matchesGolden("lobby-scrolled", scrolled));
    table->setContentOffset(table->minContainerOffset());
    const render_gl::RgbImage rightEnd = frameAfter(0.0);
    EXPECT_TRUE(matchesGolden("lobby-right-end", rightEnd));
    EXPECT_NE(rest.pixels, scrolled.pixels);
    EXPECT_NE(scrolled.pixels, rightEnd.pixels);
}

}  // namespace
