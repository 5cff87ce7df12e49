/*
 * Drives a scroll view with simulated touches and fixed frames and checks its offset, its delegate
 * calls and whether it is still animating. The fixture's dragFrom presses and moves, the test ends
 * the touch, and offsetsOverFrames then records the motion that follows: a fading throw, a bounce
 * back into the range, or none. A drag or throw may carry the offset out of its range, while an
 * offset set by code is clamped. The order of moves, steps and release matters, because the throw
 * is taken from the drag of the last frame.
 */
#include "engine_test_support.h"

#include "engine/event_listener.h"
#include "engine/scroll_view.h"

#include <cmath>

namespace {

using enginetest::EngineTest;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;
namespace headless = engine::headless;

// Stores the offset at the moment of each call, so the list shows both the values reported and how
// many notifications were sent.
class OffsetRecorder : public engine::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    std::vector<Vec2> offsets;
};

// A 400 x 300 view at (100, 50) over a 2000 x 300 strip: offsets run from -1600 to 0.
class ScrollViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = startScene();
        view = ScrollView::create(Size(400, 300));
        view->setPosition(100, 50);
        view->setContainerSize(Size(2000, 300));
        view->setDelegate(&recorder);
        scene->addChild(view);
    }

    // Drags by `perFrame` for `frames` moves one frame apart, starting at `from`; the touch stays down.
    Vec2 dragFrom(const Vec2& from, const Vec2& perFrame, int frames, int touchId = 0)
    {
        headless::touchBegan(touchId, from);
        Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            // The step comes before the move, so the last move has no frame after it. A caller
            // that ends the touch at once releases it in motion; one that wants it to stand still
            // has to step first.
            headless::step();
            at += perFrame;
            headless::touchMoved(touchId, at);
        }
        return at;
    }

    // The offset after each of the next frames.
    std::vector<float> offsetsOverFrames(int frames)
    {
        std::vector<float> offsets;
        for (int i = 0; i < frames; ++i) {
            headless::step();
            offsets.push_back(view->getContentOffset().x);
        }
        return offsets;
    }

    engine::Scene* scene = nullptr;
    ScrollView* view = nullptr;
    OffsetRecorder recorder;
};

TEST_F(ScrollViewTest, ClaimsOnlyTouchesBeginningInsideAShownViewOnStage)
{
    struct Case {
        const char* name;
        Vec2 location;
        bool hideView;
        bool hideParent;
        bool offStage;
        bool claimed;
    };
    // The view covers x from 100 to 500 and y from 50 to 350 with its edges included, so (500,
    // 350) is claimed while x = 99 and y = 351 lie one point outside.
    const Case cases[] = {
        {"inside", {300, 200}, false, false, false, true},
        {"on the corner", {500, 350}, false, false, false, true},
        {"left of the view", {99, 200}, false, false, false, false},
        {"above the view", {300, 351}, false, false, false, false},
        {"view hidden", {300, 200}, true, false, false, false},
        {"parent hidden", {300, 200}, false, true, false, false},
        {"off stage", {300, 200}, false, false, true, false},
    };
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    // Keeps the view alive between leaving the scene and joining the new parent, which then holds
    // its own reference. The off-stage row below does the same.
    view->retain();
    view->removeFromParentAndCleanup(false);
    parent->addChild(view);
    view->release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setVisible(!c.hideView);
        parent->setVisible(!c.hideParent);
        if (c.offStage) {
            view->retain();
            view->removeFromParentAndCleanup(false);
        }
        headless::touchBegan(0, c.location);
        EXPECT_EQ(view->getTouchListener()->hasClaimed(0), c.claimed);
        // Ends the touch so that the next row can press with the same id.
        headless::touchEnded(0, c.location);
        if (c.offStage) {
            parent->addChild(view);
            view->release();
        }
    }
}

TEST_F(ScrollViewTest, DragFollowsTheTouchOnceItLeavesTheTapDistance)
{
    struct Case {
        const char* name;
        Vec2 move;
        ScrollView::Direction direction;
        Vec2 offset;
    };
    // The rows put the tap distance between 6.9 and 7 points. It is not subtracted once it is
    // reached: a move of 7 points shifts the content by 7, not by 0.
    const Case cases[] = {
        {"short of the tap distance", {-6.9f, 0}, ScrollView::Direction::HORIZONTAL, {0, 0}},
        {"at the tap distance", {-7, 0}, ScrollView::Direction::HORIZONTAL, {-7, 0}},
        {"diagonal, horizontal view", {-20, -20}, ScrollView::Direction::HORIZONTAL, {-20, 0}},
        {"diagonal, vertical view", {-20, -20}, ScrollView::Direction::VERTICAL, {0, -20}},
        {"diagonal, both ways", {-20, -20}, ScrollView::Direction::BOTH, {-20, -20}},
        {"past the left end", {120, 0}, ScrollView::Direction::HORIZONTAL, {120, 0}},
    };
    view->setContainerSize(Size(2000, 2000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setDirection(c.direction);
        view->setContentOffset(Vec2::ZERO);
        recorder.offsets.clear();
        dragFrom({300, 200}, c.move, 1);
        EXPECT_EQ(view->getContentOffset(), c.offset);
        EXPECT_EQ(view->isDragging(), c.offset != Vec2::ZERO);
        // A drag that moves the content is reported once, with the final offset; one within the
        // tap distance is not reported.
        EXPECT_EQ(recorder.offsets, c.offset != Vec2::ZERO ? std::vector<Vec2>{c.offset} : std::vector<Vec2>{});
        headless::touchCancelled(0, {300, 200});
    }
}

TEST_F(ScrollViewTest, ReleaseKeepsTheLastFramesDragShrinkingByFivePercentUntilBelowOnePoint)
{
    view->setContentOffset(Vec2(-800, 0));
    const Vec2 end = dragFrom({450, 200}, {-20, 0}, 3);
    EXPECT_EQ(view->getContentOffset().x, -860.0f);
    headless::touchEnded(0, end);
    EXPECT_TRUE(view->isScrollAnimating());

    const std::vector<float> offsets = offsetsOverFrames(70);
    std::vector<float> steps;
    float previous = -860.0f;
    for (float offset : offsets) {
        steps.push_back(offset - previous);
        previous = offset;
    }
    // 20 x 0.95^k stays at 1 point or more for k = 0 .. 58.
    EXPECT_FLOAT_EQ(steps[0], -20.0f);
    for (std::size_t k = 1; k < 59; ++k) {
        EXPECT_NEAR(steps[k] / steps[k - 1], 0.95f, 1e-4f) << "frame " << k;
    }
    // The last step is 20 x 0.95^58, about 1.02 points. The next would be about 0.97 and is no
    // longer taken.
    EXPECT_LE(steps[58], -1.0f);
    for (std::size_t k = 59; k < steps.size(); ++k) {
        EXPECT_EQ(steps[k], 0.0f) << "frame " << k;
    }
    EXPECT_FALSE(view->isScrollAnimating());
    // The sum of the geometric series: 20 x (1 - 0.95^59) / 0.05 is about 380.6, so the content
    // rests near -1240.6. That is inside the range, so no bounce follows.
    EXPECT_NEAR(offsets.back(), -860.0f - 20.0f * (1.0f - std::pow(0.95f, 59.0f)) / 0.05f, 0.01f);
}

TEST_F(ScrollViewTest, TheThrowIsTheDragOfTheLastFrameBeforeTheRelease)
{
    struct Case {
        int stillFrames;
        float firstStep;
    };
    // A move counts for the frame after it, so a release in the next frame still throws.
    for (const Case c : {Case{0, -20}, Case{1, -20}, Case{2, 0}}) {
        SCOPED_TRACE(c.stillFrames);
        // Also stops the throw left over from the previous row, which has run for a single frame.
        view->setContentOffset(Vec2(-800, 0));
        const Vec2 end = dragFrom({450, 200}, {-20, 0}, 2);
        headless::step(c.stillFrames);
        headless::touchEnded(0, end);
        // Two moves of -20 took the offset from -800 to -840, so adding 840 leaves the first step
        // after the release.
        EXPECT_EQ(offsetsOverFrames(1)[0] + 840.0f, c.firstStep);
    }
}

TEST_F(ScrollViewTest, ReleaseAfterTheTouchStoodStillBouncesBackInFifteenHundredths)
{
    // The move counts for the frame after it; a frame later the touch has stood still for a whole frame.
    const Vec2 end = dragFrom({300, 200}, {60, 0}, 1);
    headless::step(2);
    headless::touchEnded(0, end);
    recorder.offsets.clear();

    // At 1/60 the bounce lasts 9 frames and moves linearly.
    const std::vector<float> offsets = offsetsOverFrames(10);
    for (int k = 0; k < 8; ++k) {
        // Linear from 60 to 0 in ninths: about 53.3 after the first frame and 6.7 after the
        // eighth. The ninth must land on 0 exactly, without a rounding rest.
        EXPECT_NEAR(offsets[k], 60.0f * (1.0f - (k + 1) / 9.0f), 1e-3f) << "frame " << k + 1;
    }
    EXPECT_EQ(offsets[8], 0.0f);
    EXPECT_EQ(offsets[9], 0.0f);
    // One notification for each of the nine frames that moved the content, and none for the tenth.
    EXPECT_EQ(recorder.offsets.size(), 9u);
    EXPECT_FALSE(view->isScrollAnimating());
}

TEST_F(ScrollViewTest, InertiaPastTheEndRunsOutThenBouncesBack)
{
    view->setContentOffset(Vec2(-1580, 0));
    const Vec2 end = dragFrom({300, 200}, {-10, 0}, 1);
    headless::touchEnded(0, end);
    // 10 x 0.95^k stays at 1 point or more for k = 0 .. 44; then the 9 frames of the bounce.
    const std::vector<float> offsets = offsetsOverFrames(45 + 9);
    // The drag ends at -1590 and 45 steps of the throw add about 180, giving roughly -1770. The
    // throw is thus not cut off at the end of the range, -1600.
    EXPECT_LT(offsets[44], -1700.0f);
    EXPECT_GT(offsets[45], offsets[44]);
    EXPECT_LT(offsets[52], -1600.0f);
    // Index 53 is the ninth frame of the bounce, which has to end exactly on the limit.
    EXPECT_EQ(offsets[53], -1600.0f);
    EXPECT_FALSE(view->isScrollAnimating());
}

TEST_F(ScrollViewTest, SettingTheOffsetIsImmediateClampedAndStopsTheMotion)
{
    struct Case {
        float wanted;
        float offset;
    };
    for (const Case c : {Case{-500, -500}, Case{-5000, -1600}, Case{30, 0}}) {
        view->setContentOffset(Vec2(-1000, 0));
        const Vec2 end = dragFrom({300, 200}, {-30, 0}, 1);
        headless::touchEnded(0, end);
        headless::step();
        // The row means something only if a throw is under way: the drag reached -1030 and the
        // frame after the release moved on from there.
        ASSERT_TRUE(view->isScrollAnimating());
        recorder.offsets.clear();
        view->setContentOffset(Vec2(c.wanted, 0));
        EXPECT_EQ(view->getContentOffset().x, c.offset);
        EXPECT_EQ(recorder.offsets, std::vector<Vec2>{Vec2(c.offset, 0)});
        EXPECT_FALSE(view->isScrollAnimating());
        // Three more frames would reveal a throw that had merely been hidden and not stopped.
        headless::step(3);
        EXPECT_EQ(view->getContentOffset().x, c.offset);
    }
}

TEST_F(ScrollViewTest, ATouchCatchesMovingContentAndASecondTouchIsRefused)
{
    view->setContentOffset(Vec2(-1000, 0));
    const Vec2 end = dragFrom({300, 200}, {-30, 0}, 1);
    headless::touchEnded(0, end);
    headless::step(2);
    const float caught = view->getContentOffset().x;
    headless::touchBegan(0, {300, 200});
    EXPECT_FALSE(view->isScrollAnimating());
    headless::touchBegan(1, {350, 200});
    EXPECT_FALSE(view->getTouchListener()->hasClaimed(1));
    headless::touchMoved(1, {250, 200});
    headless::step(3);
    // Exact equality covers two things: the caught throw adds nothing more, and the 100 points
    // moved by the refused touch are ignored.
    EXPECT_EQ(view->getContentOffset().x, caught);
}

TEST_F(ScrollViewTest, LeavingTheStageMidDragForgetsTheTouchAndBouncesOnReturn)
{
    dragFrom({300, 200}, {50, 0}, 1);
    view->retain();
    // Touch 0 is still down here, with the content 50 points past its left end. The view has to
    // start the bounce without a touchEnded.
    view->removeFromParentAndCleanup(false);
    scene->addChild(view);
    view->release();
    // Nine frames are the full length of the bounce at 1/60 s.
    headless::step(9);
    EXPECT_EQ(view->getContentOffset().x, 0.0f);

    headless::touchBegan(1, {300, 200});
    // A second touch is refused while another is held, so this claim shows that touch 0 was
    // forgotten.
    EXPECT_TRUE(view->getTouchListener()->hasClaimed(1));
}

TEST_F(ScrollViewTest, ShrinkingTheContentAtRestClampsTheOffset)
{
    view->setContentOffset(Vec2(-1600, 0));
    view->setContainerSize(Size(1000, 300));
    // The lower limit is the view's width minus the content's, 400 - 1000 = -600, and the old
    // offset of -1600 is pulled up to it.
    EXPECT_EQ(view->getContentOffset().x, -600.0f);
    // Content narrower than the view stays at the left edge.
    view->setContainerSize(Size(100, 300));
    EXPECT_EQ(view->getContentOffset().x, 0.0f);
    // Here the same difference would be 400 - 100 = 300. The limit stays at zero instead, which
    // leaves 0 as the one valid offset.
    EXPECT_EQ(view->minContainerOffset(), Vec2::ZERO);
}

}  // namespace
