/*
 * Pins down the small records that the slot maths works with: how symbols, outcomes and
 * combinations compare, what they hold when new, what a reset keeps, and which machines have
 * optional members. Differences between machines are checked partly at compile time and partly by
 * trying ids in a loop. Several of the results are surprising, such as symbols that are neither
 * equal nor unequal, and callers may depend on them.
 */
#include "slot_test_support.h"

#include <algorithm>

namespace {

using namespace slot_test;
using S1 = slots1::Symbol;

TEST(SymbolComparisons, EqualityWantsIdAndKindWhileInequalityLooksAtIdsOnly)
{
    struct Case {
        S1 a;
        S1 b;
        bool equal;
        bool unequal;
    };
    const Case cases[] = {
        {S1(5, slots1::NORMAL), S1(5, slots1::NORMAL), true, false},
        {S1(5, slots1::NORMAL), S1(5, slots1::WILD), false, false},
        {S1(5, slots1::NORMAL), S1(6, slots1::WILD), false, true},
        {S1(5, slots1::WILD), S1(6, slots1::WILD), false, true},
        {S1(), S1(0, slots1::NORMAL), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.id << "/" << c.a.type << " vs " << c.b.id << "/" << c.b.type);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, c.unequal);
    }
}

TEST(DoubleNodeQueries, FollowEachMachinesDoubleHeightSet)
{
    // The queries are static members, so plain function pointers let one loop serve six unrelated
    // symbol types.
    struct Case {
        int machine;
        bool (*isDoubleNode)(int);
        slots::SymbolType (*typeDoubleNode)(int);
        std::vector<int> doubles;
        int wild;
    };
    const Case cases[] = {
        {3, &slots3::Symbol::isDoubleNode, &slots3::Symbol::typeDoubleNode, {8, 10, 13}, 10},
        {4, &slots4::Symbol::isDoubleNode, &slots4::Symbol::typeDoubleNode, {2, 7, 10}, 10},
        {5, &slots5::Symbol::isDoubleNode, &slots5::Symbol::typeDoubleNode, {2, 3, 4}, 12},
        {6, &slots6::Symbol::isDoubleNode, &slots6::Symbol::typeDoubleNode, {2, 8}, 12},
        {7, &slots7::Symbol::isDoubleNode, &slots7::Symbol::typeDoubleNode, {7, 8}, 10},
        {8, &slots8::Symbol::isDoubleNode, &slots8::Symbol::typeDoubleNode, {7, 8}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        // Goes past the listed ids at both ends, so negative and unknown ids must answer false and
        // NORMAL instead of failing.
        for (int id = -1; id <= 16; ++id) {
            const bool expected = std::find(c.doubles.begin(), c.doubles.end(), id) != c.doubles.end();
            EXPECT_EQ(c.isDoubleNode(id), expected) << id;
            EXPECT_EQ(c.typeDoubleNode(id), expected && id == c.wild ? slots::WILD : slots::NORMAL) << id;
        }
    }
}

// Turns a missing member into false instead of a compile error, which lets the test below state
// that a query is absent.
template <class T>
concept HasDoubleNodeQueries = requires { T::isDoubleNode(1); };

TEST(DoubleNodeQueries, MachinesOneAndTwoHaveNone)
{
    static_assert(!HasDoubleNodeQueries<slots1::Symbol>);
    static_assert(!HasDoubleNodeQueries<slots2::Symbol>);
    static_assert(HasDoubleNodeQueries<slots3::Symbol>);
}

template <class R>
concept HasPuzzlePieceCounters = requires(R r) { r.pw + r.pm; };

TEST(PuzzlePieceCounters, ExistOnMachinesFiveAndSixOnly)
{
    slots::Machines::forEach([]<class M>() {
        // Checked while compiling, once for each machine; at run time the loop has nothing to do.
        // The concept needs both counters, so a result with only one of them counts as having
        // none.
        static_assert(HasPuzzlePieceCounters<slots::SpinResult<typename M::Math>> == (M::id == 5 || M::id == 6));
    });
}

// Sets only the mask and leaves win and pay at their defaults, so any difference between these
// outcomes comes from the mask.
slots1::Outcome outcomeWithMask(std::array<int, 5> mask)
{
    slots1::Outcome outcome;
    std::copy(mask.begin(), mask.end(), outcome.looks.cells);
    return outcome;
}

TEST(OutcomeShots, CountTheMaskAndOrderOutcomes)
{
    const slots1::Outcome three = outcomeWithMask({1, 1, 1, 0, 0});
    const slots1::Outcome losing = outcomeWithMask({0, 0, 0, 0, 0});
    const slots1::Outcome five = outcomeWithMask({1, 1, 1, 1, 1});
    EXPECT_EQ(three.getShotCout(), 3);
    EXPECT_EQ(losing.getShotCout(), 0);
    EXPECT_EQ(five.getShotCout(), 5);
    EXPECT_TRUE(three > losing);
    EXPECT_TRUE(five > three);
    // An outcome must not come before itself: sorting needs a strict order, and a comparison that
    // is true for equals would break it.
    EXPECT_FALSE(three > three);
    EXPECT_FALSE(losing > three);
}

TEST(Outcome, StartsAsALosingLineOfFiveEmptyCells)
{
    const slots1::Outcome outcome;
    EXPECT_FALSE(outcome.win);
    EXPECT_EQ(outcome.pay, 0);
    // The counts are 5 from the start, while the cells and symbols are still empty.
    EXPECT_EQ(outcome.line.count, 5);
    EXPECT_EQ(outcome.looks.count, 5);
    for (const S1& symbol : outcome.symbols) {
        EXPECT_TRUE(symbol == S1(0, slots1::NORMAL));
    }
}

TEST(CombinationOrder, HighestPayFirst)
{
    std::vector<slots1::Combination> rows;
    for (int pay : {50, 500, 20}) {
        rows.emplace_back(S1(1, slots1::NORMAL), 3, pay);
    }
    // Using > as the comparison sorts downwards, so 50, 500, 20 becomes 500, 50, 20.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a > b; });
    EXPECT_EQ(rows[0].pay, 500);
    EXPECT_EQ(rows[1].pay, 50);
    EXPECT_EQ(rows[2].pay, 20);
}

TEST(SpinResultReset, ClearsTheMathsFieldsAndKeepsTheLayersAndTheStops)
{
    // Machine 5 is used because its result also has the pw and pm counters, which reset must clear
    // with the others.
    slots5::SpinResult result;
    EXPECT_EQ(result.totalPayout, 0);
    EXPECT_EQ(result.winCounter, 0);
    EXPECT_EQ(result.pw, 0);
    result.outcomes.resize(3);
    result.totalWin = 9;
    // The payout and the win counter are set by the presentation and not by the maths, so reset
    // has to leave 77 and 4 as they are.
    result.totalPayout = 77;
    result.winCounter = 4;
    result.bonus = result.scatter = result.diamond = result.exp = result.chest = result.puzzle = result.fst = 3;
    result.pw = result.pm = 1;
    for (int row = 0; row < 4; ++row) {
        std::fill(result.window.rows[row].cells, result.window.rows[row].cells + 5, 7);
    }
    std::fill(result.window.stops, result.window.stops + 5, 12);

    result.reset();

    EXPECT_TRUE(result.outcomes.empty());
    EXPECT_EQ(result.totalWin, 0);
    EXPECT_EQ(result.totalPayout, 77);
    EXPECT_EQ(result.winCounter, 4);
    for (int counter : {result.bonus, result.scatter, result.diamond, result.exp, result.chest, result.puzzle,
                        result.fst, result.pw, result.pm}) {
        EXPECT_EQ(counter, 0);
    }
    // Reset empties the cells but leaves the window with its full shape of 4 rows of 5; the stops
    // keep their 12.
    EXPECT_EQ(result.window.count, 4);
    for (const slots::LineData& row : result.window.rows) {
        EXPECT_EQ(row.count, 5);
        for (int id : row.cells) {
            EXPECT_EQ(id, 0);
        }
    }
    for (int stop : result.window.stops) {
        EXPECT_EQ(stop, 12);
    }
}

TEST(WindowPrint, LogsTheHeaderAndFourRowsTopFirst)
{
    slots::_window window;
    const int ids[4][5] = {{1, 1, 1, 3, 4}, {2, 2, 2, 5, 6}, {3, 3, 3, 7, 8}, {4, 4, 4, 4, 4}};
    for (int row = 0; row < 4; ++row) {
        std::copy(ids[row], ids[row] + 5, window.rows[row].cells);
    }
    window.count = 2;  // the print ignores the counts
    // Capturing starts after the window is filled, so the log holds only what print writes.
    LogCapture log;
    window.print();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"*********slot display***********", "row 0: 1,1,1,3,4",
                                                   "row 1: 2,2,2,5,6", "row 2: 3,3,3,7,8", "row 3: 4,4,4,4,4"}));
}

}  // namespace
