/*
 * Checks how a window of symbols turns into line wins. Tests write cells into the engine, evaluate
 * with a line bet, and read back the outcomes, the total and the result window. Hand-written lines
 * fix the pay rules, while seeded random windows compare the engine with a plain walk of its
 * paytable and check the order of outcomes. Further tests cover repeated evaluation, fields that
 * must survive it, the lookup of payline ids and two complete windows with known totals.
 */
#include "slot_test_support.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace slot_test;

// Ids of a line written by role: W is the machine's wild as a wild, N the wild's id as a plain cell.
constexpr int W = -100;
// The same id with the normal type, to show that the type and not the id makes a cell wild.
constexpr int N = -101;

// The markers are negative, so they cannot clash with the symbol ids used in the lines. Everything
// else goes through the shared helper.
template <class T>
slots::Symbol<T> roleCell(int code)
{
    if (code == W) {
        return slots::Symbol<T>(T::wildId, slots::WILD);
    }
    if (code == N) {
        return slots::Symbol<T>(T::wildId, slots::NORMAL);
    }
    return cell<T>(code);
}

// Puts the line into row 0 (payline 0) over rows of plain 6, which no machine draws two cells tall.
template <class T>
void writeTopLine(Engine<T>& engine, const std::array<int, 5>& line)
{
    // Refilling the window removes the previous case. With plain 6 in row 1, nothing covers row 0,
    // so the payline reads exactly as written.
    engine.fill(6);
    for (int reel = 0; reel < 5; ++reel) {
        engine.logic().symbolReels[reel].symbols[0] = roleCell<T>(line[static_cast<std::size_t>(reel)]);
    }
}

// The mask marks the reels of the winning run with 1, counted from the left, and is all zero for a
// losing line.
struct LineCase {
    std::array<int, 5> line;
    int pay;  // multiple of the line bet, 0 for a losing line
    std::array<int, 5> mask;
};

// Leading wilds take the symbol that follows them: W, W, W, 5, 7 is four of symbol 5 and pays 50.
// Only symbol 1 pays for two reels, so 1, 1, 2, 2, 2 wins 5 while W, 3, 4, 4, 4 wins nothing. A
// plain cell with the wild's id completes four wilds to five, but five such cells pay nothing.
const LineCase kLineCases[] = {
    {{W, W, 5, 5, 5}, 100, {1, 1, 1, 1, 1}},
    {{W, W, W, 5, 7}, 50, {1, 1, 1, 1, 0}},
    {{W, W, 1, 3, 3}, 10, {1, 1, 1, 0, 0}},
    {{1, 1, 2, 2, 2}, 5, {1, 1, 0, 0, 0}},
    {{1, W, 3, 3, 3}, 5, {1, 1, 0, 0, 0}},
    {{W, W, W, W, W}, 500, {1, 1, 1, 1, 1}},
    {{W, W, W, W, N}, 500, {1, 1, 1, 1, 1}},
    {{N, N, N, N, N}, 0, {0, 0, 0, 0, 0}},
    {{2, W, W, W, W}, 400, {1, 1, 1, 1, 1}},
    {{W, 2, W, 2, 1}, 100, {1, 1, 1, 1, 0}},
    {{2, 2, 2, W, 3}, 100, {1, 1, 1, 1, 0}},
    {{2, 2, 2, 3, 3}, 5, {1, 1, 1, 0, 0}},
    {{4, 4, 4, 4, 4}, 500, {1, 1, 1, 1, 1}},
    {{3, 3, 3, 3, 3}, 200, {1, 1, 1, 1, 1}},
    {{7, 7, 7, 1, 1}, 30, {1, 1, 1, 0, 0}},
    {{8, 8, 8, 5, 5}, 10, {1, 1, 1, 0, 0}},
    {{N, 5, 5, 5, 5}, 0, {0, 0, 0, 0, 0}},
    {{3, 3, 4, 4, 4}, 0, {0, 0, 0, 0, 0}},
    {{W, 3, 4, 4, 4}, 0, {0, 0, 0, 0, 0}},
    {{5, 6, 5, 5, 5}, 0, {0, 0, 0, 0, 0}},
};

template <class T>
class Lines : public ::testing::Test {
protected:
    LogCapture quiet_;
    Engine<T> engine_;
};
TYPED_TEST_SUITE(Lines, AllMachines, MachineName);

TYPED_TEST(Lines, PayTheLongestRunFromTheLeftWithWildsStandingIn)
{
    using T = TypeParam;
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(testing::Message() << c.line[0] << "," << c.line[1] << "," << c.line[2] << "," << c.line[3]
                                        << "," << c.line[4]);
        writeTopLine(this->engine_, c.line);
        // A bet of 3 shows that the pay is multiplied: the first case pays 3 x 100 = 300.
        this->engine_.evaluate(3);
        const slots::Outcome<T>& outcome = this->engine_.outcomeOfLine(0);
        EXPECT_EQ(outcome.win, c.pay > 0);
        EXPECT_EQ(outcome.pay, 3 * c.pay);
        EXPECT_TRUE(std::equal(c.mask.begin(), c.mask.end(), outcome.looks.cells));
        // The mask spans five reels even when the line loses.
        EXPECT_EQ(outcome.looks.count, 5);
        for (int reel = 0; reel < 5; ++reel) {
            EXPECT_TRUE(outcome.symbols[reel] == roleCell<T>(c.line[static_cast<std::size_t>(reel)]));
        }
    }
}

// Kept out of the shared cases because the pay differs by machine.
TYPED_TEST(Lines, FiveOfSymbolEightPayAHundredExceptOnMachineTwo)
{
    using T = TypeParam;
    writeTopLine(this->engine_, {8, 8, 8, 8, 8});
    this->engine_.evaluate(1);
    EXPECT_EQ(this->engine_.outcomeOfLine(0).pay, T::machine == 2 ? 50 : 100);
}

TYPED_TEST(Lines, OutcomesComeMostReelsFirstAndEqualRunsInPaylineOrder)
{
    using T = TypeParam;
    // A fixed seed gives the same windows on every run, so a failure can be repeated.
    srand48(404);
    const int ids[] = {1, 2, 3, 4, 5, 6, 7, 8, T::wildId};
    for (int round = 0; round < 300; ++round) {
        for (auto& reel : this->engine_.logic().symbolReels) {
            for (auto& symbol : reel.symbols) {
                symbol = cell<T>(ids[lrand48() % 9]);
            }
        }
        this->engine_.evaluate(1);
        const auto& outcomes = this->engine_.result().outcomes;
        // Losing lines stay in the result, so there is one outcome for each payline.
        ASSERT_EQ(outcomes.size(), 50u);
        std::vector<int> seen;
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            const int lineId = this->engine_.logic().getLineId(outcomes[i]);
            seen.push_back(lineId);
            if (i > 0) {
                const int before = outcomes[i - 1].getShotCout();
                ASSERT_GE(before, outcomes[i].getShotCout());
                // Among outcomes with equally long runs, payline ids must rise, which means the
                // ordering has to be stable.
                if (before == outcomes[i].getShotCout()) {
                    ASSERT_LT(seen[i - 1], lineId) << "equal runs keep the payline order";
                }
            }
        }
        // Sorted, the ids must be exactly 0 to 49: no payline is missing or listed twice.
        std::sort(seen.begin(), seen.end());
        for (int id = 0; id < 50; ++id) {
            ASSERT_EQ(seen[static_cast<std::size_t>(id)], id);
        }
    }
}

// The paying row of a line by walking the whole paytable in stored order.
template <class T>
int walkPaytable(const std::vector<slots::Combination<T>>& rows, const slots::Symbol<T> (&line)[5])
{
    // The result is an index into the rows, and -1 means that no row matches.
    int best = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // Rows of different length can pay the same: two of symbol 1 and three of symbol 2 both
        // pay 5. With >= the later row wins such a tie, and its count decides which reels the mask
        // marks.
        if (rows[static_cast<std::size_t>(i)].match(line) &&
            (best < 0 || rows[static_cast<std::size_t>(i)].pay >= rows[static_cast<std::size_t>(best)].pay)) {
            best = i;
        }
    }
    return best;
}

TYPED_TEST(Lines, AgreeWithAWalkOfTheWholePaytableOnAnyWindow)
{
    using T = TypeParam;
    srand48(9090);
    const auto& rows = this->engine_.logic().combinations;
    for (int round = 0; round < 400; ++round) {
        for (auto& reel : this->engine_.logic().symbolReels) {
            for (auto& symbol : reel.symbols) {
                // Ids run from -1 to 15, so some have no paytable row, and about a third of the
                // cells are wild whatever their id. Such windows go beyond what the hand-written
                // cases cover.
                const int id = static_cast<int>(lrand48() % 17) - 1;
                symbol = slots::Symbol<T>(id, lrand48() % 3 == 0 ? slots::WILD : slots::NORMAL);
            }
        }
        this->engine_.evaluate(2);
        std::int64_t total = 0;
        for (const auto& outcome : this->engine_.result().outcomes) {
            // The walk reads the symbols stored in the outcome, which already include covered
            // cells, so it needs no expansion of its own.
            const int best = walkPaytable(rows, outcome.symbols);
            ASSERT_EQ(outcome.win, best >= 0);
            ASSERT_EQ(outcome.pay, best >= 0 ? 2 * rows[static_cast<std::size_t>(best)].pay : 0);
            for (int reel = 0; reel < 5; ++reel) {
                const bool inRun = best >= 0 && reel < rows[static_cast<std::size_t>(best)].count;
                ASSERT_EQ(outcome.looks.cells[reel], inRun ? 1 : 0);
            }
            total += outcome.pay;
        }
        // The total must equal the sum over all outcomes, with the bet already multiplied in.
        ASSERT_EQ(this->engine_.result().totalWin, total);
    }
}

TYPED_TEST(Lines, EvaluatingTwiceGivesTheSameResult)
{
    using T = TypeParam;
    playerWith(0, 0);
    {
        srand48(31);
        for (int reel = 0; reel < 5; ++reel) {
            this->engine_.logic().reels[reel].genSymbolResultEx(&this->engine_.logic().symbolReels[reel]);
        }
        // In the bottom row the wild has a cell above it, so machines with a tall wild have
        // something to cover.
        this->engine_.logic().symbolReels[2].symbols[3] = cell<T>(T::wildId);
        this->engine_.evaluate(4);
        // This has to be a copy: the second evaluation writes into the same result object, and a
        // reference would compare it with itself.
        const slots::SpinResult<T> first = this->engine_.result();
        std::vector<std::vector<int>> covered;
        for (const auto& reel : this->engine_.logic().reels) {
            covered.push_back(reel.doubleRows);
        }
        // The covered rows must be rebuilt and not appended to, and the expansion must start from
        // the written symbols again, or the second result would differ.
        this->engine_.evaluate(4);
        const slots::SpinResult<T>& second = this->engine_.result();
        EXPECT_EQ(second.totalWin, first.totalWin);
        ASSERT_EQ(second.outcomes.size(), first.outcomes.size());
        for (std::size_t i = 0; i < first.outcomes.size(); ++i) {
            EXPECT_EQ(second.outcomes[i].pay, first.outcomes[i].pay);
            EXPECT_TRUE(std::equal(first.outcomes[i].line.cells, first.outcomes[i].line.cells + 5,
                                   second.outcomes[i].line.cells));
        }
        for (int reel = 0; reel < 5; ++reel) {
            EXPECT_EQ(this->engine_.logic().reels[reel].doubleRows, covered[static_cast<std::size_t>(reel)]);
        }
    }
}

// Evaluation keeps totalPayout and winCounter, sets diamond and chest back to 0, and copies each
// reel's stop into the result window.
TYPED_TEST(Lines, LeaveTheLayersFieldsAndTheUnusedCountersAlone)
{
    auto& result = this->engine_.result();
    result.totalPayout = 1234;
    result.winCounter = 3;
    result.diamond = 8;
    result.chest = 9;
    this->engine_.fill(6);
    this->engine_.logic().symbolReels[3].stop = 17;
    this->engine_.evaluate(1);
    EXPECT_EQ(result.totalPayout, 1234);
    EXPECT_EQ(result.winCounter, 3);
    EXPECT_EQ(result.diamond, 0);
    EXPECT_EQ(result.chest, 0);
    EXPECT_EQ(result.window.stops[3], 17);
}

// Five of symbol 14 pay 50, so a bet of 2 gives 100 on each of the 50 lines and 5000 in total. The
// window must not raise any of the feature counters.
template <class T>
void expectFireWindowWinsEveryLine()
{
    LogCapture quiet;
    Engine<T> engine;
    engine.fill(14);
    engine.evaluate(2);
    const auto& result = engine.result();
    ASSERT_EQ(result.outcomes.size(), 50u);
    for (const auto& outcome : result.outcomes) {
        EXPECT_TRUE(outcome.win);
        EXPECT_EQ(outcome.pay, 100);
        EXPECT_EQ(outcome.getShotCout(), 5);
    }
    EXPECT_EQ(result.totalWin, 5000);
    for (int counter : {result.bonus, result.scatter, result.diamond, result.exp, result.chest, result.puzzle,
                        result.fst}) {
        EXPECT_EQ(counter, 0);
    }
}

TEST(FireWindow, WinsEveryLineFiftyTimesTheBet)
{
    expectFireWindowWinsEveryLine<slots1::Traits>();
    expectFireWindowWinsEveryLine<slots2::Traits>();
}

TEST(LineId, IsMinusOneForALineThatIsNoPayline)
{
    LogCapture quiet;
    Engine<slots7::Traits> engine;
    slots7::Outcome outcome;
    // The bottom row is a payline, but not with its last cell moved to the top row.
    const int cells[5] = {3, 3, 3, 3, 0};
    std::copy(cells, cells + 5, outcome.line.cells);
    EXPECT_EQ(engine.logic().getLineId(outcome), -1);
    outcome.line = engine.logic().lines[27];
    EXPECT_EQ(engine.logic().getLineId(outcome), 27);
}

TEST(LineId, ComparesOnlyTheOutcomesCountOfCells)
{
    LogCapture quiet;
    Engine<slots7::Traits> engine;
    struct Case {
        int count;
        std::array<int, 5> cells;
        int lineId;
    };
    const Case cases[] = {
        {5, {3, 3, 3, 3, 0}, -1},
        {4, {3, 3, 3, 3, 0}, 1},   // the bottom row, whatever reel 4 holds
        {3, {1, 1, 0, 9, 9}, 22},  // "1,1,0,1,1"
        {1, {2, 7, 7, 7, 7}, 3},   // the first line that starts in row 2
        {0, {9, 9, 9, 9, 9}, 0},   // no cell to compare: the first payline
        {-2, {9, 9, 9, 9, 9}, 0},
    };
    for (const Case& c : cases) {
        slots7::Outcome outcome;
        outcome.line.count = c.count;
        std::copy(c.cells.begin(), c.cells.end(), outcome.line.cells);
        EXPECT_EQ(engine.logic().getLineId(outcome), c.lineId) << "count " << c.count;
    }
}

// The window after the fresh-install script: rows 1,1,1,3,4 / 2,2,2,5,6 / 3,3,3,7,8 / 4,4,4,4,4.
const Rows kFreshWindow = {{{1, 1, 1, 3, 4}, {2, 2, 2, 5, 6}, {3, 3, 3, 7, 8}, {4, 4, 4, 4, 4}}};

TEST(FreshWindow, PaysSevenLinesOnMachineOne)
{
    LogCapture quiet;
    Engine<slots1::Traits> engine;
    engine.write(kFreshWindow);
    engine.evaluate(1);
    const auto& outcomes = engine.result().outcomes;
    struct Win {
        int line;
        std::int64_t pay;
    };
    // In result order: five reels, then three in payline order, then two.
    const Win wins[] = {{1, 500}, {0, 10}, {2, 5}, {3, 15}, {20, 5}, {26, 5}, {46, 5}};
    for (std::size_t i = 0; i < std::size(wins); ++i) {
        EXPECT_EQ(engine.logic().getLineId(outcomes[i]), wins[i].line);
        EXPECT_EQ(outcomes[i].pay, wins[i].pay);
    }
    // Winners come before losers, so a losing outcome right after the listed ones means there are
    // exactly seven.
    EXPECT_FALSE(outcomes[std::size(wins)].win);
    EXPECT_EQ(engine.result().totalWin, 545);
    // No wild stands in this window, so machine 1 has nothing to expand.
    for (const auto& reel : engine.logic().reels) {
        EXPECT_TRUE(reel.doubleRows.empty());
    }
}

TEST(FreshWindow, ExpandsItsDoubleHeightSymbolsOnMachineFive)
{
    LogCapture log;
    Engine<slots5::Traits> engine;
    engine.write(kFreshWindow);
    engine.evaluate(1);
    const auto& window = engine.result().window;
    // Reel 0 holds 1, 2, 3, 4: the 2 covers the 1, and the 4 covers the 3.
    const int expected[4][5] = {{2, 2, 2, 3, 4}, {2, 2, 2, 5, 6}, {4, 4, 4, 4, 4}, {4, 4, 4, 4, 4}};
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(std::equal(expected[row], expected[row] + 5, window.rows[row].cells)) << "row " << row;
    }
    for (int reel = 0; reel < 5; ++reel) {
        // On reels 3 and 4 only the 4 in the bottom row covers a cell, so row 2 is their single
        // entry.
        const std::vector<int> covered = reel < 3 ? std::vector<int>{0, 2} : std::vector<int>{2};
        EXPECT_EQ(engine.logic().reels[reel].doubleRows, covered);
    }
    int winning = 0;
    int fiveOfFour = 0;
    int threeOfTwo = 0;
    for (const auto& outcome : engine.result().outcomes) {
        winning += outcome.win ? 1 : 0;
        fiveOfFour += outcome.pay == 500 ? 1 : 0;
        threeOfTwo += outcome.pay == 5 ? 1 : 0;
    }
    EXPECT_EQ(winning, 18);
    EXPECT_EQ(fiveOfFour, 8);
    EXPECT_EQ(threeOfTwo, 9);
    EXPECT_EQ(engine.outcomeOfLine(47).pay, 30);
    EXPECT_EQ(engine.result().totalWin, 4075);
    EXPECT_EQ(engine.logic().symbolReels[0].symbols[2].id, 3) << "the engine's own window is left as it was";
}

}  // namespace
