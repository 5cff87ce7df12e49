#include "reference_evaluation.h"
#include "spin_replay.h"

namespace {

using namespace slot_test;

// The expansion lines only: machines 5 and 6 also log their token step.
std::vector<std::string> expansionLines(const LogCapture& log)
{
    std::vector<std::string> ordered;
    for (const std::string& line : log.lines) {
        if (line.rfind(">>last", 0) == 0 || line.rfind(">> replace code", 0) == 0) {
            ordered.push_back(line);
        }
    }
    return ordered;
}

template <class T>
class SpinLog : public ::testing::Test {
protected:
    void SetUp() override { playerWith(0, 0); }

    LogCapture log_;
    Engine<T> engine_;
};
TYPED_TEST_SUITE(SpinLog, AllMachines, MachineName);

// Machines that spend no puzzle tokens evaluate a forced spin's window before and after forcing, so
// its log holds the double-height lines of both windows, in that order; the others evaluate once.
TYPED_TEST(SpinLog, HoldsTheDoubleHeightLinesOfEachEvaluatedWindow)
{
    using T = TypeParam;
    int forcedWithLinesBefore = 0;
    for (long seed = 1; seed <= 1500; ++seed) {
        this->log_.lines.clear();
        srand48(seed);
        this->engine_.spin(false);
        srand48(seed);
        const PredictedSpin<T> predicted = replaySpin(this->engine_.logic(), false, nullptr);

        std::vector<std::string> expected;
        if (predicted.forced && !T::spendsPuzzleTokens) {
            expected = expandByRules(predicted.beforeForcing).log;
            forcedWithLinesBefore += expected.empty() ? 0 : 1;
        }
        const std::vector<std::string> after = expandByRules(predicted.window).log;
        expected.insert(expected.end(), after.begin(), after.end());
        ASSERT_EQ(expansionLines(this->log_), expected) << "seed " << seed;
    }
    if constexpr (!T::spendsPuzzleTokens) {
        EXPECT_GT(forcedWithLinesBefore, 0) << "the seeds reach forced spins with double-height symbols";
    }
}

}  // namespace
