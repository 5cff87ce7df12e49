/*
 * Checks how symbols in the visible window become feature counters. A table of cases places
 * symbols on a neutral background, evaluates once and compares the whole set of counters, so an
 * unexpected counter fails as well as a missing one. Separate tests cover the two-cell puzzle of
 * machine 3 and the matching of a single combination row against a hand-made window.
 */
#include "slot_test_support.h"

#include <algorithm>
#include <map>

namespace {

using namespace slot_test;

enum Counter { Scatter, Bonus, Exp, Fst, Puzzle, Pw, Pm };

struct FeatureCase {
    int machine;
    std::vector<std::pair<int, int>> placed;  // id and number of cells, written row by row from the top left
    std::map<Counter, int> expected;           // every other counter must be 0
};

// Machines differ in what too many symbols do. Six cells of id 12 on machine 1 match no row and
// count nothing, while six of id 11 on machine 3 still count as 5. Id 6 is the background, so no
// case places it.
const FeatureCase kCases[] = {
    {1, {{12, 2}}, {}},
    {1, {{12, 3}}, {{Scatter, 3}}},
    {1, {{12, 5}}, {{Scatter, 5}}},
    {1, {{12, 6}}, {}},
    {1, {{13, 1}}, {{Bonus, 1}}},
    {1, {{13, 3}}, {{Bonus, 3}}},
    {1, {{13, 4}}, {}},
    {1, {{10, 1}}, {{Exp, 1}}},
    {1, {{10, 2}}, {{Exp, 2}}},
    {1, {{10, 3}}, {}},
    {1, {{9, 3}}, {{Fst, 3}}},
    {1, {{9, 2}}, {}},
    {1, {{12, 3}, {13, 1}, {10, 2}, {9, 4}}, {{Scatter, 3}, {Bonus, 1}, {Exp, 2}, {Fst, 4}}},
    {2, {{13, 1}}, {}},
    {2, {{13, 2}}, {}},
    {2, {{13, 3}}, {{Bonus, 3}}},
    {2, {{9, 5}, {10, 1}}, {{Fst, 5}, {Exp, 1}}},
    {2, {{12, 6}, {10, 3}}, {}},
    {3, {{11, 4}}, {{Scatter, 4}}},
    {3, {{11, 6}}, {{Scatter, 5}}},
    {3, {{11, 2}}, {}},
    {3, {{9, 1}}, {{Exp, 1}}},
    {3, {{9, 2}}, {{Exp, 2}}},
    {3, {{9, 3}}, {{Exp, 2}}},
    {3, {{12, 7}, {9, 5}}, {{Bonus, 5}, {Exp, 2}}},
    {4, {{9, 1}}, {{Exp, 1}}},
    {4, {{9, 3}}, {}},
    {4, {{11, 3}}, {{Scatter, 3}}},
    {4, {{12, 5}}, {{Bonus, 5}}},
    {4, {{12, 6}}, {}},
    {5, {{9, 1}}, {{Pw, 1}}},
    {5, {{9, 2}}, {}},
    {5, {{10, 1}}, {{Pm, 1}}},
    {5, {{13, 3}, {14, 4}, {11, 2}}, {{Scatter, 3}, {Bonus, 4}, {Exp, 2}}},
    {6, {{9, 1}, {10, 1}, {11, 1}}, {{Pw, 1}, {Pm, 1}, {Exp, 1}}},
    {6, {{10, 2}, {13, 6}}, {}},
    {7, {{9, 2}, {11, 4}}, {{Exp, 2}, {Scatter, 4}}},
    {7, {{11, 6}, {12, 2}}, {}},
    {8, {{12, 3}, {11, 5}}, {{Bonus, 3}, {Scatter, 5}}},
    {8, {{9, 3}, {12, 6}}, {}},
};

// Puts the counters in a map so that one comparison covers them all. Pw and Pm become keys only
// for machines that spend puzzle tokens.
template <class T>
std::map<Counter, int> countersOf(const slots::SpinResult<T>& result)
{
    std::map<Counter, int> counters = {{Scatter, result.scatter}, {Bonus, result.bonus}, {Exp, result.exp},
                                       {Fst, result.fst},         {Puzzle, result.puzzle}};
    if constexpr (T::spendsPuzzleTokens) {
        counters[Pw] = result.pw;
        counters[Pm] = result.pm;
    }
    return counters;
}

TEST(WindowFeatures, EachCounterTakesTheValueOfItsMatchingRow)
{
    for (const FeatureCase& c : kCases) {
        // The case number is the distance from the start of the table, which works only because c
        // is a reference into it.
        SCOPED_TRACE(testing::Message() << "machine " << c.machine << " case " << (&c - kCases));
        withMachine(c.machine, [&]<class T>() {
            LogCapture quiet;
            Engine<T> engine;
            engine.fill(6);
            int next = 0;
            for (const auto& [id, cells] : c.placed) {
                for (int i = 0; i < cells; ++i, ++next) {
                    // Fills five reels per row, with next running on across the ids. For 7 cells
                    // of 12 and then 5 of 9, the 9s take positions 7 to 11: row 1 from reel 2,
                    // then row 2 up to reel 1.
                    engine.logic().symbolReels[next % 5].symbols[next / 5] = plain<T>(id);
                }
            }
            engine.evaluate(1);
            // Starting from the result's own keys gives each machine the right set. The values are
            // zeroed and the case's own written over them, so a counter the case leaves out must
            // be 0.
            std::map<Counter, int> expected = countersOf(engine.result());
            for (auto& [counter, value] : expected) {
                value = 0;
            }
            for (const auto& [counter, value] : c.expected) {
                expected[counter] = value;
            }
            EXPECT_EQ(countersOf(engine.result()), expected);
            // These two are not in the map, so they need their own checks.
            EXPECT_EQ(engine.result().diamond, 0);
            EXPECT_EQ(engine.result().chest, 0);
        });
    }
}

TEST(WindowFeatures, MachineThreeCountsThePuzzlesUpperHalfAndAnyNumberFromOne)
{
    struct Case {
        std::vector<std::pair<int, int>> puzzles;  // row, reel
        int windowCells;
    };
    // A puzzle also covers the cell above it, so one in row 1 shows as 2 cells, but one in row 0
    // has no row above and shows as 1. Three puzzles in rows 1, 1 and 3 show 6 cells, and the
    // counter still stays at 1.
    const Case cases[] = {{{{1, 0}}, 2}, {{{0, 0}}, 1}, {{{0, 0}, {0, 1}}, 2}, {{{1, 0}, {1, 2}, {3, 4}}, 6}};
    for (const Case& c : cases) {
        LogCapture quiet;
        Engine<slots3::Traits> engine;
        engine.fill(6);
        for (const auto& [row, reel] : c.puzzles) {
            engine.logic().symbolReels[reel].symbols[row] = plain<slots3::Traits>(slots3::kPuzzle);
        }
        engine.evaluate(1);
        int cells = 0;
        for (const auto& row : engine.result().window.rows) {
            cells += static_cast<int>(std::count(row.cells, row.cells + 5, slots3::kPuzzle));
        }
        EXPECT_EQ(cells, c.windowCells);
        EXPECT_EQ(engine.result().puzzle, 1);
    }
}

TEST(WindowFeatures, MatchOfARowAgainstAWindow)
{
    slots::_window window;
    for (auto& row : window.rows) {
        std::fill(row.cells, row.cells + 5, 6);
    }
    window.rows[0].cells[1] = 11;
    // One 11 sits in the top row and one in the bottom row, so cutting the window to three rows
    // later leaves exactly one.
    window.rows[3].cells[4] = 11;
    // Same id and count, but the machine 3 row accepts that many or more, while the machine 4 row
    // needs the exact number: two cells fail its row for one.
    const slots3::WindowCombination atLeastTwo(slots3::Symbol(11, slots3::NORMAL), 2, 2);
    const slots3::WindowCombination atLeastThree(slots3::Symbol(11, slots3::NORMAL), 3, 3);
    const slots4::WindowCombination exactlyTwo(slots4::Symbol(11, slots4::NORMAL), 2, 2);
    const slots4::WindowCombination exactlyOne(slots4::Symbol(11, slots4::NORMAL), 1, 1);
    EXPECT_TRUE(atLeastTwo.match(window));
    EXPECT_FALSE(atLeastThree.match(window));
    EXPECT_TRUE(exactlyTwo.match(window));
    EXPECT_FALSE(exactlyOne.match(window));
    window.count = 3;  // the bottom row is no longer counted
    EXPECT_FALSE(exactlyTwo.match(window));
    EXPECT_TRUE(exactlyOne.match(window));
}

}  // namespace
