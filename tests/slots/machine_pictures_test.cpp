// The eight machine layers drawn by the GL renderer: pictures at rest, mid-spin and after a winning spin with
// its line (left in the build's render-output/machines folder for people to look at), and every reel's
// items kept inside the reel's window by its scissor clip while the reel rises, scrolls, dips and burns.
#include "frame_difference.h"
#include "machine_on_screen.h"

#include "slots/common/GameLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace view_test;
using render_gl::RgbImage;

constexpr int kSpinFrames = 60 * 12;
constexpr int kFramesBetweenClipChecks = 10;
// Of the window's pixels, at least this share shows the reel's items (a rising column leaves 30 of 448
// units bare, and some machines shift a symbol's anchor off its cell).
constexpr double kCoveredShare = 0.75;

// Pays one line only: id 6 on payline 7 (rows 1, 2, 3, 2, 1), the only payline that starts 1, 2, 3. Ids 1,
// 5 and 6 are plain and one cell tall on every machine; reel 0 holds no 1 and reel 1 no 5, so no other run
// reaches three.
slot_test::Rows winningWindow()
{
    return {{{5, 1, 5, 1, 5}, {6, 1, 1, 5, 6}, {5, 6, 5, 6, 1}, {5, 1, 6, 5, 1}}};
}

template <class V>
bool paysALine(const slots::SlotMachine<V>& machine)
{
    for (const auto& outcome : machine.result.outcomes) {
        if (outcome.win && machine.logic->getLineId(outcome) != -1) {
            return true;
        }
    }
    return false;
}

bool colourNear(const engine::Color3B& actual, const engine::Color4B& expected, int tolerance)
{
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

int framesOf(double seconds)
{
    return static_cast<int>(std::lround(seconds / kDt));
}

template <class V>
class MachinePictures : public MachineOnScreen {
protected:
    using Machine = slots::SlotMachine<V>;

    static std::string shotName(const std::string& moment)
    {
        return "machine" + std::to_string(V::Math::machine) + "-" + moment;
    }

    // Starts a spin that pays a line: the scripted first window on the machines that read it. Machine 2
    // draws every window itself, so it spins again until a spin pays.
    void startWinningSpin()
    {
        if constexpr (V::Math::readsScriptedWindow) {
            queueWindow(winningWindow());
        }
        ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
        for (int spins = 1; !paysALine(*machine); ++spins) {
            ASSERT_LT(spins, 30) << "no spin paid a line";
            ASSERT_TRUE(stepUntilCalled("onSpinOver"));
            ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
        }
    }

    // Steps until the observer gets one more call of this name than it had.
    bool stepUntilCalled(const std::string& name)
    {
        const std::size_t before = observer.named(name).size();
        return engine::headless::stepUntil([&] { return observer.named(name).size() > before; }, kSpinFrames);
    }

    // The share of points along the shown payline, every 4 units of its segments, whose pixel has the line's
    // colour (the circles on its cells cover some of them).
    double shareOfShownLineInItsColour(const RgbImage& image)
    {
        const auto& children = machine->animateLayer->getChildren();
        auto* line = children.empty() ? nullptr : dynamic_cast<slots::GameLine<V>*>(children.front());
        if (line == nullptr || line->showLines.empty()) {
            ADD_FAILURE() << "no payline shown";
            return 0.0;
        }
        const slots::LinePoint& shown = line->lines[static_cast<std::size_t>(line->showLines.back())];
        int samples = 0;
        int coloured = 0;
        for (std::size_t i = 1; i < shown.points.size(); ++i) {
            const engine::Vec2 from = shown.points[i - 1];
            const engine::Vec2 step = shown.points[i] - from;
            const int count = static_cast<int>(step.length() / 4.0f);
            for (int k = 0; k < count; ++k) {
                ++samples;
                coloured += colourNear(pixelAt(image, from + step * (static_cast<float>(k) / count)), shown.color, 8);
            }
        }
        return samples == 0 ? 0.0 : static_cast<double>(coloured) / samples;
    }

    // Draws the frame as it stands with each reel's items hidden in turn: what changes is what that reel
    // draws. It must lie inside the reel's window and cover most of it. False when it does not; the pictures
    // of the first frame that breaks the clip are then written out.
    bool expectReelsInsideTheirWindows(const std::string& moment)
    {
        bool inside = true;
        const RgbImage whole = redraw();
        for (int r = 0; r < slots::kReelCount; ++r) {
            engine::Node* items = machine->reels[static_cast<std::size_t>(r)]->container;
            items->setVisible(false);
            const RgbImage without = redraw();
            items->setVisible(true);
            const PixelRect window = restingWindowInPixels(r);
            const FrameDifference drawn = differenceAround(whole, without, window);
            inside = inside && drawn.outside == 0 && drawn.inside >= kCoveredShare * window.area();
            EXPECT_EQ(drawn.outside, 0) << moment << ", reel " << r << ": drawn at (" << drawn.firstOutsideX << ", "
                                        << drawn.firstOutsideY << ") outside its window " << window;
            EXPECT_GE(drawn.inside, kCoveredShare * window.area())
                << moment << ", reel " << r << ": its window " << window << " shows " << drawn.inside
                << " pixels of its items";
            reached[static_cast<std::size_t>(r)] = united(reached[static_cast<std::size_t>(r)], drawn.bounds);
            if (drawn.outside > 0 && !unclippedWritten) {
                unclippedWritten = true;
                writeShot(shotName("unclipped"), whole);
                writeShot(shotName("unclipped-reel-hidden"), without);
            }
        }
        return inside;
    }

    // A machine at rest on a screen of width x height pixels, its clips checked; earlier failure pictures gone.
    void startClipCheck(int width, int height)
    {
        ASSERT_TRUE(showOnScreen(width, height));
        removeShot(shotName("unclipped"));
        removeShot(shotName("unclipped-reel-hidden"));
        srand48(5);
        machine = addMachine<V>();
        writeShot(shotName(std::to_string(width) + "x" + std::to_string(height) + "-rest"), drawFrame());
        ASSERT_TRUE(expectReelsInsideTheirWindows("at rest"));
    }

    // A normal spin until its result, which comes when every reel is back at rest.
    void checkClipsThroughASpin()
    {
        ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
        const std::size_t before = observer.named("onWin").size();
        checkClipsUntil("spin", [&] { return observer.named("onWin").size() > before; });
    }

    // Over everything checked, each reel's items reached every edge of its window (and passed none); every
    // reel rose above its rest and dipped below it.
    void expectEveryWindowReached()
    {
        for (int r = 0; r < slots::kReelCount; ++r) {
            const auto reel = static_cast<std::size_t>(r);
            EXPECT_EQ(reached[reel], restingWindowInPixels(r)) << "reel " << r;
            EXPECT_TRUE(raised[reel]) << "reel " << r;
            EXPECT_TRUE(dipped[reel]) << "reel " << r;
        }
    }

    // Steps until done() holds, checking the clips every few frames and on the last one, and noting where
    // the reels went. Stops at the first frame that breaks a clip.
    void checkClipsUntil(const std::string& stage, const std::function<bool()>& done)
    {
        for (int frame = 0;; ++frame) {
            ASSERT_LT(frame, kSpinFrames) << stage << " does not end";
            const bool last = done();
            if (last || frame % kFramesBetweenClipChecks == 0) {
                ASSERT_TRUE(expectReelsInsideTheirWindows(stage + ", frame " + std::to_string(frame)));
                for (int r = 0; r < slots::kReelCount; ++r) {
                    const float y = machine->reels[static_cast<std::size_t>(r)]->getPositionY();
                    raised[static_cast<std::size_t>(r)] = raised[static_cast<std::size_t>(r)] || y > slots::kReelRestY;
                    dipped[static_cast<std::size_t>(r)] = dipped[static_cast<std::size_t>(r)] || y < slots::kReelRestY;
                }
            }
            if (last) {
                return;
            }
            engine::headless::step();
        }
    }

    Machine* machine = nullptr;
    std::vector<PixelRect> reached = std::vector<PixelRect>(slots::kReelCount);
    std::vector<bool> raised = std::vector<bool>(slots::kReelCount, false);
    std::vector<bool> dipped = std::vector<bool>(slots::kReelCount, false);
    bool unclippedWritten = false;
};
TYPED_TEST_SUITE(MachinePictures, AllViews, ViewName);

TYPED_TEST(MachinePictures, AtRestMidSpinAndAfterAWinningSpinWithItsLine)
{
    using V = TypeParam;
    ASSERT_TRUE(this->showOnScreen(960, 640));
    srand48(7);
    this->machine = this->template addMachine<V>();
    this->writeShot(this->shotName("rest"), this->drawFrame());

    ASSERT_NO_FATAL_FAILURE(this->startWinningSpin());
    const std::uint64_t start = engine::headless::frameCount();
    struct Moment {
        const char* name;
        double seconds;
    };
    // Reels 0 to 2 rising; all scrolling; reels 0 and 1 stopped, reel 2 dipping, reels 3 and 4 scrolling.
    for (const Moment& moment : {Moment{"rising", 0.2}, Moment{"scrolling", 1.2}, Moment{"stopping", 2.45}}) {
        engine::headless::step(framesOf(moment.seconds) - static_cast<int>(engine::headless::frameCount() - start));
        this->writeShot(this->shotName(moment.name), this->screen->read());
    }

    ASSERT_TRUE(this->stepUntilCalled("onWin"));
    // The win-line steps come 0.1 s after the result.
    engine::headless::step(framesOf(0.15));
    const RgbImage win = this->screen->read();
    this->writeShot(this->shotName("win"), win);
    EXPECT_GT(this->shareOfShownLineInItsColour(win), 0.5);
    this->machine->animateLayer->setVisible(false);
    const RgbImage withoutLine = this->redraw();
    this->machine->animateLayer->setVisible(true);
    EXPECT_LT(this->shareOfShownLineInItsColour(withoutLine), 0.1);

    if constexpr (V::hasFireSpin) {
        ASSERT_TRUE(this->stepUntilCalled("onSpinOver"));
        ASSERT_EQ(this->machine->spin(10, slots::kFireSpin), slots::kSpinStarted);
        // Overlays 0 to 2 on their windows, overlay 3 sliding in.
        engine::headless::step(framesOf(1.0));
        this->writeShot(this->shotName("fire"), this->screen->read());
    }
}

// A spin, and a fire spin where the machine has one, on a wider screen: the layout is scaled by 1.125 and
// moved right by 88.9 units, and the clip follows both.
TYPED_TEST(MachinePictures, ReelsDrawOnlyInsideTheirWindowsWhileTheyRiseScrollDipAndBurn)
{
    using V = TypeParam;
    ASSERT_NO_FATAL_FAILURE(this->startClipCheck(1280, 720));
    ASSERT_NO_FATAL_FAILURE(this->checkClipsThroughASpin());
    if constexpr (V::hasFireSpin) {
        ASSERT_EQ(this->machine->spin(10, slots::kFireSpin), slots::kSpinStarted);
        // Until every reel's overlay has slid in, burnt and slid out again below the window.
        std::vector<bool> burnt(slots::kReelCount, false);
        ASSERT_NO_FATAL_FAILURE(this->checkClipsUntil("fire spin", [&] {
            bool burning = false;
            for (int r = 0; r < slots::kReelCount; ++r) {
                engine::Node* items = this->machine->reels[static_cast<std::size_t>(r)]->container;
                const bool overlay = items->getChildByTag(slots::kFireOverlayTag) != nullptr;
                burnt[static_cast<std::size_t>(r)] = burnt[static_cast<std::size_t>(r)] || overlay;
                burning = burning || overlay;
            }
            return !burning && std::find(burnt.begin(), burnt.end(), false) == burnt.end();
        }));
    }
    this->expectEveryWindowReached();
}

// On a 4:3 screen the layout is scaled by 1.067 and moved up by 40 units.
TYPED_TEST(MachinePictures, ReelsDrawOnlyInsideTheirWindowsOnATallerScreen)
{
    ASSERT_NO_FATAL_FAILURE(this->startClipCheck(1024, 768));
    ASSERT_NO_FATAL_FAILURE(this->checkClipsThroughASpin());
    this->expectEveryWindowReached();
}

}  // namespace
