/*
 * Checks the five reels of a slot machine view as they are set up, scrolled and stopped, for each
 * view type in AllViews. The tests put a machine on a headless stage, drive a reel directly or by
 * stepping frames, and read back its items, where index 0 is the lowest. Random symbols are
 * predicted by seeding lrand48, letting the reel work, then seeding again and taking the same
 * draws in the same order. An extra draw in the set-up therefore breaks these expectations even if
 * the picture looks right.
 */
#include "machine_test_support.h"

#include <cstdlib>
#include <functional>

namespace {

using namespace view_test;
using slot_test::Rows;

// Adds nothing to the stage; the parameter is there so that the typed suite can run each test per
// view. Because the test classes derive from this template, inherited members such as addMachine
// are dependent names and need this->.
template <class V>
class ReelView : public MachineStage {};
TYPED_TEST_SUITE(ReelView, AllViews, ViewName);

// Replays the set-up's draws reel by reel: four frame ids from the bottom up, then one strip
// position for the item above the window. Five draws for each of five reels make 25 in all.
TYPED_TEST(ReelView, TheFirstColumnDrawsFromTheFrameTableAndItsTopItemFromTheStrip)
{
    using V = TypeParam;
    using Math = typename V::Math;
    for (const long seed : {1L, 2L, 99L}) {
        srand48(seed);
        auto* machine = this->template addMachine<V>();
        // One draw past the set-up marks where the generator stood, to be compared once the replay
        // has taken its own draws.
        const long afterSetUp = lrand48();

        srand48(seed);
        std::unique_ptr<slots::SlotLogic<Math>> logic(slots::SlotLogic<Math>::create());
        const long frameCount = static_cast<long>(V::frameNames.size());
        for (int i = 0; i < 5; ++i) {
            const auto* reel = machine->reels[static_cast<std::size_t>(i)];
            ASSERT_EQ(reel->items.size(), 5u);
            for (int k = 0; k < 4; ++k) {
                int id = static_cast<int>(lrand48() % frameCount) + 1;
                // A double-height id becomes 1 without a second draw, so the number of draws does
                // not depend on the ids that come up.
                if (slots::isDoubleHeight<Math>(id)) {
                    id = 1;
                }
                EXPECT_EQ(reel->items[k]->getSymbol().id, id) << "seed " << seed << " reel " << i << " row " << 3 - k;
                EXPECT_EQ(reel->items[k]->getPosition(), slots::cellPosition(k));
                EXPECT_EQ(reel->items[k]->getLocalZOrder(), 0);
            }
            const auto& strip = logic->reels[i].strip;
            // Strip keys are positions counted from 0, so a draw modulo the size is always a key
            // and the result of find can be used unchecked.
            const auto expectedTop = strip.find(static_cast<int>(lrand48() % static_cast<long>(strip.size())))->second;
            EXPECT_TRUE(reel->items[4]->getSymbol() == expectedTop) << "seed " << seed << " reel " << i;
            EXPECT_EQ(reel->items[4]->getPosition(), slots::cellPosition(4));
        }
        EXPECT_EQ(lrand48(), afterSetUp) << "seed " << seed << ": the set-up made another number of draws";
        machine->removeFromParent();
    }
}

TYPED_TEST(ReelView, ADoubleHeightTopItemOfTheFirstColumnIsRaisedOnlyOnMachinesFourToEight)
{
    using V = TypeParam;
    using Math = typename V::Math;
    auto* machine = this->template addMachine<V>();
    auto* reel = machine->reels[0];
    // With a single entry at key 0 any draw modulo 1 finds it, so the top item is double-height
    // whatever the seed.
    reel->reel.strip.clear();
    reel->reel.strip[0] = slots::Symbol<Math>(Math::doubleHeightIds[0], slots::NORMAL);
    // The items of the first fill must go from both the node tree and the list, or the five
    // counted below would include old ones.
    reel->removeAllChildren();
    reel->items.clear();
    reel->init();
    reel->fill();
    ASSERT_EQ(reel->items.size(), 5u);
    EXPECT_TRUE(reel->items[4]->isDoubleNode());
    EXPECT_EQ(reel->items[4]->getLocalZOrder(), V::Math::machine >= 4 ? 100 : 0);
    // It lies wholly above the window.
    EXPECT_GE(reel->items[4]->getBoundingBox().getMinY(), 448.0f - 1e-3f);
}

TYPED_TEST(ReelView, EveryScrollStepMovesEachItem40AndRecyclesBelowTheWindowMargin)
{
    using V = TypeParam;
    srand48(3);
    auto* machine = this->template addMachine<V>();
    auto* reel = machine->reels[2];
    // moveTo takes a distance downwards, not a target. These 8 units bring the lowest item from 56
    // to 48, and since steps and cells are multiples of 8 as well, the positions land exactly on
    // the recycling limit at times.
    reel->moveTo(8.0f);
    for (int step = 0; step < 60; ++step) {
        std::vector<float> before;
        for (const auto* item : reel->items) {
            before.push_back(item->getPositionY());
        }
        // An item goes when its new position plus one cell height of 112 is below 120. From 48 it
        // moves to 8 and 8 + 112 = 120, so it stays; from 40 it would reach 0 and 112 sends it
        // away.
        const bool lowestGoes = before[0] - 40.0f + 112.0f < 120.0f;
        reel->moveTo(40.0f);
        ASSERT_EQ(reel->items.size(), 5u) << step;
        // After a recycling, old item k is found at k - 1, so the comparison skips the old lowest
        // item and shifts by one.
        const std::size_t kept = lowestGoes ? 1 : 0;
        for (std::size_t k = kept; k < before.size(); ++k) {
            EXPECT_FLOAT_EQ(reel->items[k - kept]->getPositionY(), before[k] - 40.0f) << step;
        }
        for (std::size_t k = 1; k < reel->items.size(); ++k) {
            EXPECT_FLOAT_EQ(reel->items[k]->getPositionY() - reel->items[k - 1]->getPositionY(), 112.0f) << step;
        }
        // Follows from the limit: whatever stays has a position of at least 120 - 112 = 8.
        EXPECT_GE(reel->items[0]->getPositionY(), 8.0f) << step;
        if (lowestGoes) {
            // A double-height replacement draws over the cell above it.
            EXPECT_EQ(reel->items[4]->getLocalZOrder(), reel->items[4]->isDoubleNode() ? 100 : 0) << step;
        }
    }
}

TYPED_TEST(ReelView, AnItemAtEightStaysAndIsReplacedOneCellAboveTheTopAtTheNextStep)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    auto* reel = machine->reels[0];
    reel->moveTo(8.0f);
    ASSERT_FLOAT_EQ(reel->items[0]->getPositionY(), 48.0f);
    reel->moveTo(40.0f);
    EXPECT_FLOAT_EQ(reel->items[0]->getPositionY(), 8.0f);
    auto* lowest = reel->items[0];
    // Peeks at the next draw and then rewinds the seed, so that moveTo takes that same number for
    // the replacement's strip position.
    srand48(11);
    const long draw = lrand48();
    srand48(11);
    reel->moveTo(40.0f);
    EXPECT_NE(reel->items[0], lowest);
    EXPECT_FALSE(lowest->isVisible());
    EXPECT_EQ(lowest->getParent(), nullptr);
    // The item that stood at 120 is now the lowest at 80, and four cells above it is 80 + 4 * 112
    // = 528.
    EXPECT_FLOAT_EQ(reel->items[4]->getPositionY(), 528.0f);
    EXPECT_FLOAT_EQ(reel->items[4]->getPositionX(), 65.5f);
    const auto& strip = reel->reel.strip;
    EXPECT_TRUE(reel->items[4]->getSymbol() == strip.find(static_cast<int>(draw % static_cast<long>(strip.size())))->second);
}

TYPED_TEST(ReelView, TheScrollIsFortyPerFrameWhateverTheFrameTime)
{
    using V = TypeParam;
    // Frames of a thirtieth of a second show that the step is tied to the frame: the expected move
    // stays 40 and is not scaled by the time passed.
    engine::headless::setFrameDt(1.0f / 30.0f);
    auto* machine = this->template addMachine<V>();
    auto* reel = machine->reels[1];
    reel->start();
    // Taken outside the loop, so that the measuring starts with the scroll already running.
    engine::headless::step();
    for (int frame = 0; frame < 10; ++frame) {
        const float top = reel->items.back()->getPositionY();
        const std::size_t count = reel->items.size();
        auto* topItem = reel->items.back();
        engine::headless::step();
        ASSERT_EQ(reel->items.size(), count);
        // If a new item came in on top, the former top item now sits at index 3, and that is the
        // one to compare with its old height.
        const bool recycled = reel->items.back() != topItem;
        EXPECT_FLOAT_EQ(recycled ? reel->items[3]->getPositionY() : reel->items.back()->getPositionY(), top - 40.0f)
            << frame;
    }
}

TYPED_TEST(ReelView, AfterTheStopEachColumnShowsItsResultWithTheCoveredCellsHidden)
{
    using V = TypeParam;
    using Math = typename V::Math;
    srand48(8);
    auto* machine = this->template addMachine<V>();
    // Rows count from the top and items from the bottom, so row r is shown by item 3 - r.
    Rows rows = quietWindow();
    // A double-height symbol on reel 0 row 2 also covers row 1; a scatter on reels 3 and 4.
    const int tall = Math::doubleHeightIds[0];
    rows[2][0] = tall;
    rows[1][0] = tall;
    rows[0][3] = V::scatterId;
    rows[3][4] = V::scatterId;
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    injectResult(machine, rows);
    // Names row 1 as covered by the tall symbol below it, which is why item 3 - 1 = 2 of reel 0 is
    // the one expected to be hidden.
    machine->reels[0]->reel.doubleRows = {1};
    // Sounds played so far are counted first, so that only the five stop sounds are compared.
    const std::size_t effects = this->effectsPlayed().size();
    engine::headless::step(static_cast<int>(3.7 * 60));

    for (int i = 0; i < 5; ++i) {
        const auto* reel = machine->reels[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(reel->getPositionY(), 120.0f) << i;
        ASSERT_EQ(reel->items.size(), 5u);
        ASSERT_EQ(reel->container->getChildrenCount(), 5u) << "old items are gone";
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(reel->items[k]->getSymbol().id, rows[3 - k][i]) << "reel " << i << " item " << k;
            EXPECT_EQ(reel->items[k]->getPosition(), slots::cellPosition(k)) << "reel " << i << " item " << k;
            EXPECT_EQ(reel->items[k]->isVisible(), !(i == 0 && k == 2)) << "reel " << i << " item " << k;
            EXPECT_EQ(reel->items[k]->getLocalZOrder(), reel->items[k]->isDoubleNode() ? 100 : 0);
            EXPECT_EQ(machine->reels[static_cast<std::size_t>(i)]->getItemPosition(k), restingCellCentre(3 - k, i));
        }
        EXPECT_EQ(reel->items[4]->getPosition(), slots::cellPosition(4));
        EXPECT_EQ(reel->getItem(5), nullptr);
        EXPECT_EQ(reel->getItem(-1), nullptr);
    }
    EXPECT_EQ(this->log.startingWith("need hide index:1").size(), 1u);
    const std::vector<std::string> played = this->effectsPlayed();
    ASSERT_EQ(played.size(), effects + 5);
    const std::string stop = std::string(V::stopSound) + ".mp3";
    const std::string scatter = "qv/sfx/scatter.mp3";
    for (int i = 0; i < 5; ++i) {
        const std::string& path = played[effects + static_cast<std::size_t>(i)];
        const std::string& wanted = i >= 3 ? scatter : stop;
        // Compares endings only, so any directory in front of the file name does not matter.
        EXPECT_EQ(path.substr(path.size() - wanted.size()), wanted) << "reel " << i;
    }
}

// A new start or stop takes over the reel: what was pending on it, such as the sound of the last stop, goes.
TYPED_TEST(ReelView, StartAndStopCancelAStopSoundStillPending)
{
    using V = TypeParam;
    struct Case {
        const char* what;
        std::function<void(slots::SlotReel<V>*)> takeOver;
    };
    const Case cases[] = {
        {"start", [](slots::SlotReel<V>* reel) { reel->start(); }},
        {"stop", [](slots::SlotReel<V>* reel) { reel->test(5.0f); }},
    };
    for (const Case& row : cases) {
        auto* machine = this->template addMachine<V>();
        injectResult(machine, quietWindow());
        auto* reel = machine->reels[2];
        const std::size_t effects = this->effectsPlayed().size();
        reel->reset();
        // No frame runs between reset and the takeover, so the pending sound has had no chance to
        // play yet.
        row.takeOver(reel);
        engine::headless::step(30);
        EXPECT_EQ(this->effectsPlayed().size(), effects) << row.what;
        machine->removeFromParent();
    }
}

TYPED_TEST(ReelView, TheResultColumnSlidesInDipsAndSettlesWhileTheReelBounces)
{
    using V = TypeParam;
    srand48(9);
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    auto* reel = machine->reels[0];
    // Reel 0 stops in the first frame after 1.5 s.
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->log.startingWith(">> reel id:0").empty(); }, 200));
    const auto* bottom = reel->items[0];
    struct Expected {
        int frames;
        float reelY;
        // A negative value means that the bottom item is not checked at that frame.
        float bottomY;
    };
    // Frames after the stop: the reel's drop is part of the sequence that stopped it, so it already moved
    // in the stop's frame and is at 80, 100 and 120 one frame before each 0.1 s; the result items start in the
    // next frame: on their cells at 0.3 s, 20 lower at 0.4 s and back at 0.5 s.
    const Expected expected[] = {{5, 80.0f, -1.0f}, {11, 100.0f, -1.0f}, {17, 120.0f, -1.0f}, {18, 120.0f, 56.0f},
                                 {24, 120.0f, 36.0f}, {30, 120.0f, 56.0f}};
    int done = 0;
    for (const Expected& at : expected) {
        // The table counts frames from the stop, so only the difference is stepped: 5, 6, 6, 1, 6
        // and 6.
        engine::headless::step(at.frames - done);
        done = at.frames;
        EXPECT_NEAR(reel->getPositionY(), at.reelY, 1e-3f) << at.frames;
        if (at.bottomY >= 0.0f) {
            EXPECT_NEAR(bottom->getPositionY(), at.bottomY, 1e-3f) << at.frames;
        }
    }
}

}  // namespace
