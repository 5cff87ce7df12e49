/*
 * Compares the spin evaluation with slower reference code that follows the rules directly. The
 * line automaton is run over every line of a small alphabet, and the whole evaluation over random
 * windows built to pay often. Two further tests check that a reused result keeps no old values and
 * that the feature counts are not fooled by similar ids. The random tests seed the generator
 * themselves before writing their first window, so they see the same sequence on each run.
 */
#include "reference_evaluation.h"

#include <cstdlib>

namespace {

using namespace slot_test;

template <class T>
class LineWalk : public ::testing::Test {
protected:
    void SetUp() override { playerWith(0, 0); }

    // Members are constructed in this order and destroyed in reverse, so the log capture is there
    // before the engine and outlives it.
    LogCapture quiet_;
    Engine<T> engine_;
};
TYPED_TEST_SUITE(LineWalk, AllMachines, MachineName);

// Symbols that the paytable tells apart in every way it can: plain ids with and without pays for two
// reels, the wild as a wild and as a plain cell, an id no row has in either kind, and a plain id of
// the wild kind.
template <class T>
std::vector<slots::Symbol<T>> lineAlphabet()
{
    return {slots::Symbol<T>(1, slots::NORMAL), slots::Symbol<T>(2, slots::NORMAL),
            slots::Symbol<T>(5, slots::NORMAL), slots::Symbol<T>(T::wildId, slots::WILD),
            slots::Symbol<T>(T::wildId, slots::NORMAL), slots::Symbol<T>(14, slots::NORMAL),
            slots::Symbol<T>(-3, slots::NORMAL), slots::Symbol<T>(3, slots::WILD),
            slots::Symbol<T>(99, slots::WILD)};
}

TYPED_TEST(LineWalk, PaysEveryLineOfASmallAlphabetAsAWalkOfTheWholePaytable)
{
    using T = TypeParam;
    const auto& rows = this->engine_.logic().combinations;
    slots::LineAutomaton<T> walk;
    // The automaton must be built from the paytable rows before classOf, step or paidRow is asked
    // anything.
    walk.build(rows);
    const std::vector<slots::Symbol<T>> alphabet = lineAlphabet<T>();
    const std::size_t size = alphabet.size();
    std::size_t linesPaid = 0;
    // Counts through all lines by reading code as a five-digit number in base 9, lowest digit
    // first: 9 to the fifth is 59049 lines. Code 10 is 1 + 1 x 9, which gives alphabet entries 1,
    // 1, 0, 0, 0 and so the plain ids 2, 2, 1, 1, 1.
    for (std::size_t code = 0; code < size * size * size * size * size; ++code) {
        slots::Symbol<T> line[5];
        std::size_t lineCode = code;
        for (auto& cell : line) {
            cell = alphabet[lineCode % size];
            lineCode /= size;
        }
        // Each line starts afresh from kStart. The first four cells move the state on, and the
        // fifth is not stepped but goes to paidRow together with the state. The answer is a row
        // index, or negative when no row pays.
        std::uint32_t state = slots::LineAutomaton<T>::kStart;
        for (int reel = 0; reel < 4; ++reel) {
            state = walk.step(state, walk.classOf(line[reel]));
        }
        const int paid = walk.paidRow(state, walk.classOf(line[4]));
        ASSERT_EQ(paid, paidRowByWalk(rows, line))
            << line[0].id << "/" << line[0].type << " " << line[1].id << "/" << line[1].type << " " << line[2].id
            << "/" << line[2].type << " " << line[3].id << "/" << line[3].type << " " << line[4].id << "/"
            << line[4].type;
        linesPaid += paid >= 0 ? 1 : 0;
    }
    // Two walks that never pay would agree as well, so at least one line must have paid.
    EXPECT_GT(linesPaid, 0u);
}

// Windows of two to four symbols each, so that long runs, wilds standing in and double-height symbols
// are common.
template <class T>
void writeWindowOfFewSymbols(slots::SlotLogic<T>& logic)
{
    // The pool may hold a symbol more than once: the plain ids 1, 2 and 5 come from both the
    // alphabet and the loop below, which makes them likelier to be drawn.
    std::vector<slots::Symbol<T>> pool = lineAlphabet<T>();
    for (int id = 1; id <= 8; ++id) {
        pool.emplace_back(id, slots::NORMAL);
    }
    for (int id : T::doubleHeightIds) {
        pool.emplace_back(id, id == T::wildId ? slots::WILD : slots::NORMAL);
    }
    std::vector<slots::Symbol<T>> few;
    // Gives 2, 3 or 4 draws. They are made with replacement, so a window can end up with fewer
    // different symbols than that.
    const long kinds = 2 + lrand48() % 3;
    for (long kind = 0; kind < kinds; ++kind) {
        few.push_back(pool[static_cast<std::size_t>(lrand48() % static_cast<long>(pool.size()))]);
    }
    for (auto& reel : logic.symbolReels) {
        for (auto& symbol : reel.symbols) {
            symbol = few[static_cast<std::size_t>(lrand48() % kinds)];
        }
        // A random stop from 0 to 239 lets the caller see that each reel's own stop is carried
        // into the result.
        reel.stop = static_cast<int>(lrand48() % 240);
    }
}

TYPED_TEST(LineWalk, EvaluationAgreesWithTheRulesOnWindowsOfFewSymbols)
{
    using T = TypeParam;
    auto& logic = this->engine_.logic();
    const auto& result = this->engine_.result();
    srand48(2718);
    std::int64_t paidInAll = 0;
    for (int round = 0; round < 1500; ++round) {
        writeWindowOfFewSymbols(logic);
        // The expectation is worked out from the symbol reels before evaluate runs, so that
        // nothing the evaluation writes can slip into it. The 3 has to be the same in both calls.
        const ShownByRules<T> shown = expandByRules(logic.symbolReels);
        const std::vector<slots::Outcome<T>> expected = outcomesByRules(logic, shown, 3, 50);
        this->engine_.evaluate(3);

        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(result.outcomes.size(), expected.size());
        std::int64_t total = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            expectSameOutcome(result.outcomes[i], expected[i], i);
            total += expected[i].pay;
        }
        EXPECT_EQ(result.totalWin, total);
        for (int reel = 0; reel < 5; ++reel) {
            EXPECT_EQ(logic.reels[reel].doubleRows, shown.covered[reel]) << "reel " << reel;
            EXPECT_EQ(result.window.stops[reel], logic.symbolReels[reel].stop);
            for (int row = 0; row < 4; ++row) {
                EXPECT_EQ(result.window.rows[row].cells[reel], shown.cells[reel][row].id);
            }
        }
        // The EXPECTs above let the round finish, so that all its differences are printed. This
        // then names the round and stops before the next window buries them.
        if (this->HasFailure()) {
            FAIL() << "round " << round;
        }
        paidInAll += total;
    }
    EXPECT_GT(paidInAll, 0);
}

TYPED_TEST(LineWalk, AnEvaluationLeavesNothingOfTheResultItWasGiven)
{
    using T = TypeParam;
    auto& logic = this->engine_.logic();
    srand48(161);
    // The line counts go down to none and up again on one engine, so a leftover from a larger
    // evaluation would show in a smaller one.
    for (const int lineCount : {50, 17, 0, 50, 3}) {
        writeWindowOfFewSymbols(logic);
        slots::SpinResult<T> fresh;
        logic.calcSpinResult(2, this->engine_.lines(), lineCount, &fresh, nullptr, nullptr, false);

        // Filled with values that a correct evaluation has to overwrite, such as a count of 9 on
        // five reels. Both calls get the same window and arguments, so a difference from fresh
        // points to something left over.
        slots::SpinResult<T> used;
        slots::Outcome<T> stale;
        stale.win = true;
        stale.pay = 77;
        stale.line.count = 9;
        stale.looks.count = 9;
        for (int reel = 0; reel < 5; ++reel) {
            stale.line.cells[reel] = 3;
            stale.looks.cells[reel] = 1;
            stale.symbols[reel] = slots::Symbol<T>(99, slots::WILD);
        }
        // Sixty entries are more than the largest line count of 50, so the list has to shrink in
        // every case.
        used.outcomes.assign(60, stale);
        used.totalWin = 5;
        used.bonus = used.scatter = used.exp = used.fst = used.puzzle = used.diamond = used.chest = 4;
        logic.calcSpinResult(2, this->engine_.lines(), lineCount, &used, nullptr, nullptr, false);

        SCOPED_TRACE(testing::Message() << lineCount << " lines");
        ASSERT_EQ(used.outcomes.size(), fresh.outcomes.size());
        for (std::size_t i = 0; i < fresh.outcomes.size(); ++i) {
            expectSameOutcome(used.outcomes[i], fresh.outcomes[i], i);
        }
        EXPECT_EQ(used.totalWin, fresh.totalWin);
        // Diamond and chest are compared with zero instead of the fresh result, so a value left
        // unset in both results could not pass as equal.
        const std::pair<int, int> counters[] = {{used.bonus, fresh.bonus}, {used.scatter, fresh.scatter},
                                                {used.exp, fresh.exp},     {used.fst, fresh.fst},
                                                {used.puzzle, fresh.puzzle}, {used.diamond, 0},
                                                {used.chest, 0}};
        for (const auto& [counter, freshCounter] : counters) {
            EXPECT_EQ(counter, freshCounter);
        }
    }
}

// The feature count first rules out ids by their low five bits; ids that share them with a feature
// symbol must still not count as it.
TEST(FeatureCounts, IdsSharingTheLowBitsOfAFeatureSymbolDoNotCountAsIt)
{
    LogCapture quiet;
    Engine<slots1::Traits> engine;
    // Adding or taking away a multiple of 32 leaves the low five bits alone: 9 + 32 = 41 still
    // ends in 9, and 12 - 64 = -52 still ends in 12.
    const int fireTriggerAlike = slots1::kFireTrigger + 32;
    const int scatterAlike = slots1::kScatter - 64;
    engine.fill(6);
    for (int reel = 0; reel < 3; ++reel) {
        engine.logic().symbolReels[reel].symbols[0] = plain<slots1::Traits>(fireTriggerAlike);
        engine.logic().symbolReels[reel].symbols[1] = plain<slots1::Traits>(scatterAlike);
    }
    engine.evaluate();
    EXPECT_EQ(engine.result().fst, 0);
    EXPECT_EQ(engine.result().scatter, 0);

    // The similar ids stay in rows 0 and 1 while three real symbols of each kind are added in rows
    // 2 and 3. A count of exactly 3 shows that the real ones are found and the others still left
    // out.
    for (int reel = 0; reel < 3; ++reel) {
        engine.logic().symbolReels[reel].symbols[2] = plain<slots1::Traits>(slots1::kFireTrigger);
        engine.logic().symbolReels[reel + 1].symbols[3] = plain<slots1::Traits>(slots1::kScatter);
    }
    engine.evaluate();
    EXPECT_EQ(engine.result().fst, 3);
    EXPECT_EQ(engine.result().scatter, 3);
}

}  // namespace
