/*
 * Renders real machines with the headless recording renderer and checks that the drawing of each
 * reel is enclosed by its own scissor rectangle. executed() turns the recorded steps of the last
 * frame into words, and expectedFrame() builds the same kind of list from the node tree, so a
 * whole frame is compared as one sequence. Both must be read after the same engine step, because
 * the next one may change the frame and the tree.
 */
#include "machine_test_support.h"

#include "Util.h"
#include "engine/label.h"

#include <cmath>

namespace {

using namespace view_test;
using engine::RecordedGLCall;
using engine::RecordedStep;

// What one frame executed, one word per step: quads by frame name, clip commands and scissor calls.
std::vector<std::string> executed()
{
    const engine::RecordingRenderer& renderer = engine::headless::renderer();
    std::vector<std::string> words;
    for (const RecordedStep& step : renderer.steps()) {
        switch (step.kind) {
        case RecordedStep::Kind::Batch: {
            // step.index points into the list for the step's kind, here the batches, and a batch
            // names a range of quads. Writing one word per quad keeps the result independent of
            // how the quads were grouped into batches.
            const engine::RecordedBatch& batch = renderer.batches()[step.index];
            for (std::size_t q = 0; q < batch.quadCount; ++q) {
                words.push_back("quad " + renderer.quads()[batch.firstQuad + q].frameName);
            }
            break;
        }
        case RecordedStep::Kind::Custom: words.push_back("custom"); break;
        case RecordedStep::Kind::GLCall: {
            const RecordedGLCall& call = renderer.glCalls()[step.index];
            if (call.kind == RecordedGLCall::Kind::EnableScissor) {
                words.push_back("enable");
            } else if (call.kind == RecordedGLCall::Kind::DisableScissor) {
                words.push_back("disable");
            } else {
                words.push_back("scissor " + std::to_string(call.x) + "," + std::to_string(call.y) + "," +
                                std::to_string(call.width) + "," + std::to_string(call.height));
            }
            break;
        }
        case RecordedStep::Kind::Label: words.push_back("label " + renderer.labels()[step.index].text); break;
        case RecordedStep::Kind::ColorRect: words.push_back("rect"); break;
        default: words.push_back("other"); break;
        }
    }
    return words;
}

struct Screen {
    float width;
    float height;
    // Reel 0's clip in pixels; the others lie 136 design units further each.
    int firstX;
    int y;
    int width_;
    int height_;
    float pixelsPerUnit;
};

// The second row is the first scaled by 1.125 and cut to whole pixels: 120 becomes 135, 131
// becomes 147 (from 147.375) and 448 becomes 504. firstX also contains the horizontal offset;
// without it 142 would become 159, not 259.
const Screen kScreens[] = {
    {960, 640, 142, 120, 131, 448, 1.0f},
    {1280, 720, 259, 135, 147, 504, 1.125f},
};

std::string scissorOf(const Screen& screen, int reel)
{
    // The offset is added in design units before scaling, and the cut to whole pixels comes last.
    // Neighbouring reels lie 136 pixels apart on the first screen and 136 * 1.125 = 153 on the
    // second.
    const int x = static_cast<int>(
        std::trunc((142.0f + 136.0f * static_cast<float>(reel) + Util::offsetX()) * screen.pixelsPerUnit));
    return "scissor " + std::to_string(x) + "," + std::to_string(screen.y) + "," + std::to_string(screen.width_) +
           "," + std::to_string(screen.height_);
}

template <class V>
std::vector<std::string> expectedFrame(slots::SlotMachine<V>* machine, const Screen& screen)
{
    std::vector<std::string> words = {"quad " + std::string(V::background)};
    for (int i = 0; i < 5; ++i) {
        words.insert(words.end(), {"custom", "enable", scissorOf(screen, i)});
        // Items are expected in child order. The casts rely on the container holding nothing but
        // SlotItem<V> and on an item's children being labels.
        for (engine::Node* child : machine->reels[static_cast<std::size_t>(i)]->container->getChildren()) {
            auto* item = static_cast<slots::SlotItem<V>*>(child);
            // An invisible item is skipped together with its labels.
            if (item->isVisible()) {
                words.push_back("quad " + item->getFrameName());
                // An experience item's label draws over it.
                for (engine::Node* label : item->getChildren()) {
                    words.push_back("label " + static_cast<engine::Label*>(label)->getString());
                }
            }
        }
        words.insert(words.end(), {"custom", "disable"});
    }
    return words;
}

template <class V>
class ReelClip : public MachineStage {};
TYPED_TEST_SUITE(ReelClip, AllViews, ViewName);

TYPED_TEST(ReelClip, EachReelDrawsItsItemsBetweenItsScissorOnAndOff)
{
    using V = TypeParam;
    for (const Screen& screen : kScreens) {
        this->useScreen(screen.width, screen.height);
        auto* machine = this->template addMachine<V>();
        engine::headless::step();
        // Compares the helper's formula with the literal numbers of kScreens, so the frame check
        // below does not rest on an unchecked calculation.
        EXPECT_EQ(scissorOf(screen, 0), "scissor " + std::to_string(screen.firstX) + "," + std::to_string(screen.y) +
                                            "," + std::to_string(screen.width_) + "," + std::to_string(screen.height_));
        EXPECT_EQ(executed(), expectedFrame(machine, screen)) << screen.width << " x " << screen.height;
        // The old machine must be gone, and a frame drawn without it, before the next screen adds
        // its own; otherwise two machines would be drawn.
        machine->removeFromParent();
        engine::headless::step();
    }
}

TYPED_TEST(ReelClip, TheClipStaysOnTheWindowAtRestWhileTheColumnRisesAndDips)
{
    using V = TypeParam;
    this->useScreen(1280, 720);
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    auto* reel = machine->reels[0];
    // These two flags prove that the column really moved. Without them the test would also pass if
    // the reel stood still for all 120 frames.
    bool sawRaised = false;
    bool sawDipped = false;
    for (int frame = 0; frame < 120; ++frame) {
        engine::headless::step();
        sawRaised = sawRaised || reel->getPositionY() == 150.0f;
        sawDipped = sawDipped || reel->getPositionY() < 100.0f;
        const std::vector<std::string> words = executed();
        // Reels are drawn from the left, so the first scissor word belongs to reel 0, the reel
        // whose height is watched.
        const auto firstScissor = std::find_if(words.begin(), words.end(),
                                               [](const std::string& w) { return w.rfind("scissor", 0) == 0; });
        ASSERT_NE(firstScissor, words.end());
        // The expected rectangle is the one at rest, whatever the reel's current height, so a clip
        // that moved along with the column would fail here.
        EXPECT_EQ(*firstScissor, scissorOf(kScreens[1], 0)) << frame;
    }
    EXPECT_TRUE(sawRaised);
    EXPECT_TRUE(sawDipped);
}

}  // namespace
