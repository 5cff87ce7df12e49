// An engine made by its constructor alone has empty strips and tables; it must still evaluate and spin.
#include "slot_test_support.h"

#include "slots/common/Paylines.h"

#include <cstdlib>

namespace {

using namespace slot_test;

// Fixture run for each machine type: it holds an engine that only its constructor has touched,
// with paylines and a result kept beside it, so a test can evaluate or spin without any strips or
// tables loaded.
template <class T>
class UnfilledEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        playerWith(0, 0);
        for (const char* text : slots::kPaylineTexts) {
            slots::pushLine(paylines_, text);
        }
        // Pointers are taken only once all the lines are in, because a growing vector may move its
        // elements and leave earlier pointers dangling.
        for (slots::LineData& line : paylines_) {
            pointers_.push_back(&line);
        }
    }

    // The bare pointer carries no length, so pointers_ must hold at least the 50 lines passed
    // here.
    void evaluate() { logic_.calcSpinResult(1, pointers_.data(), 50, &result_, &spareLine_, spareCells_, false); }
    void spin(bool freeSpin) { logic_.spin(1, pointers_.data(), 50, &result_, &spareLine_, spareCells_, freeSpin); }

    LogCapture log_;
    slots::SlotLogic<T> logic_;
    std::vector<slots::LineData> paylines_;
    std::vector<slots::LineData*> pointers_;
    slots::SpinResult<T> result_;
    slots::LineData spareLine_;
    int spareCells_[5] = {};
};
TYPED_TEST_SUITE(UnfilledEngine, AllMachines, MachineName);

TYPED_TEST(UnfilledEngine, LosesEveryLineAndCountsNoFeature)
{
    using T = TypeParam;
    // Cells that would pay and trigger features on a built engine.
    for (auto& reel : this->logic_.symbolReels) {
        for (auto& symbol : reel.symbols) {
            symbol = cell<T>(T::wildId);
        }
    }
    // Stale values, so the zeros expected below prove that evaluating resets them.
    this->result_.scatter = 4;
    this->result_.totalWin = 9;
    this->evaluate();
    ASSERT_EQ(this->result_.outcomes.size(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        const auto& outcome = this->result_.outcomes[i];
        EXPECT_FALSE(outcome.win) << i;
        EXPECT_EQ(outcome.pay, 0) << i;
        EXPECT_EQ(outcome.getShotCout(), 0) << i;
        EXPECT_TRUE(std::equal(outcome.line.cells, outcome.line.cells + 5, this->paylines_[i].cells)) << i;
    }
    EXPECT_EQ(this->result_.totalWin, 0);
    EXPECT_EQ(this->result_.scatter, 0);
    // The window is still filled from the reels, so the zeros above do not come from a blank
    // window.
    EXPECT_EQ(this->result_.window.rows[2].cells[3], T::wildId);
}

TYPED_TEST(UnfilledEngine, SpinsWithoutStripsOrFeatureRows)
{
    int forced = 0;
    for (long seed = 1; seed <= 30; ++seed) {
        // Captured lines would otherwise add up over the seeds, and the count below must be 0 or 1
        // for one spin.
        this->log_.lines.clear();
        srand48(seed);
        // The first draw of the seed foretells the decision: a multiple of 3 forces. The second is
        // what must come next if the spin draws exactly once, hence the reseeding before it.
        const bool forces = lrand48() % 3 == 0;
        const long next = lrand48();
        srand48(seed);
        this->spin(false);
        EXPECT_EQ(lrand48(), next) << "seed " << seed << ": empty strips draw nothing, the decision draws once";
        EXPECT_EQ(this->log_.startingWith(">> no window features to force").size(), forces ? 1u : 0u);
        EXPECT_EQ(this->result_.outcomes.size(), 50u);
        forced += forces ? 1 : 0;
    }
    // Keeps the loop from passing with seeds that never take the forcing branch.
    EXPECT_GT(forced, 0) << "the seeds reach the forcing";
}

}  // namespace
