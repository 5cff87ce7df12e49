/*
 * Checks the fixed tables each slot machine is built with: the paytable, the window-feature rows
 * and the fifty paylines. Typed tests build a new engine per machine and compare its tables with
 * values written out here, with differences chosen by machine number. Plain tests then feed short
 * texts to the table builders and compare whole tables between machines that should share them.
 */
#include "slot_test_support.h"

#include "slots/common/Paylines.h"

#include <map>
#include <set>
#include <tuple>

namespace {

using namespace slot_test;

template <class T>
class Config : public ::testing::Test {
protected:
    // Declared before the engine, so the capture is in place while the engine is built and is
    // destroyed after it.
    LogCapture quiet_;
    Engine<T> engine_;
};
TYPED_TEST_SUITE(Config, AllMachines, MachineName);

TYPED_TEST(Config, PaytableHoldsEveryRowByPayHighestFirst)
{
    using T = TypeParam;
    const auto& rows = this->engine_.logic().combinations;
    const bool hasFire = T::machine <= 2;
    // Symbol 1 has four rows, symbols 2 to 8 three each and the wild one, which makes 26; machines
    // 1 and 2 add the row of symbol 14.
    ASSERT_EQ(rows.size(), hasFire ? 27u : 26u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GE(rows[i - 1].pay, rows[i].pay);
    }
    // A repeated key would collapse into one entry here, so the row count above and the map
    // comparison below together rule out duplicate rows.
    std::map<std::tuple<int, int, int>, int> found;  // (id, type, count) -> pay
    for (const auto& row : rows) {
        found[{row.symbol.id, row.symbol.type, row.count}] = row.pay;
    }
    // Machine 2 pays less for symbol 8: 20 instead of 50 for four, and 50 instead of 100 for five.
    const int symbol8FivePay = T::machine == 2 ? 50 : 100;
    std::map<std::tuple<int, int, int>, int> expected = {
        {{1, 1, 2}, 5},   {{1, 1, 3}, 10},  {{1, 1, 4}, 20},  {{1, 1, 5}, 50},  {{2, 1, 3}, 5},   {{2, 1, 4}, 100},
        {{2, 1, 5}, 400}, {{3, 1, 3}, 15},  {{3, 1, 4}, 30},  {{3, 1, 5}, 200}, {{4, 1, 3}, 30},  {{4, 1, 4}, 100},
        {{4, 1, 5}, 500}, {{5, 1, 3}, 20},  {{5, 1, 4}, 50},  {{5, 1, 5}, 100}, {{6, 1, 3}, 15},  {{6, 1, 4}, 30},
        {{6, 1, 5}, 100}, {{7, 1, 3}, 30},  {{7, 1, 4}, 50},  {{7, 1, 5}, 200}, {{8, 1, 3}, 10},
        {{8, 1, 4}, T::machine == 2 ? 20 : 50},                                 {{8, 1, 5}, symbol8FivePay},
        {{T::wildId, 2, 5}, 500},
    };
    if (hasFire) {
        expected[{14, 1, 5}] = 50;
    }
    EXPECT_EQ(found, expected);
}

// One window-feature create call as the machine makes it: `repeat` times the rows of `counts`.
struct FeatureCallRows {
    int id;
    std::vector<int> counts;
    int repeat;
};

// Repeats multiply the whole list of counts. Machine 3, for example, gives 2 x 7 + 3 + 1 x 11 + 3
// = 31 rows.
std::vector<FeatureCallRows> featureCallsOf(int machine)
{
    switch (machine) {
    case 1:
        return {{10, {1, 2}, 1}, {12, {3, 4, 5}, 1}, {9, {3, 4, 5}, 1}, {13, {1, 2, 3}, 1}};
    case 2:
        return {{10, {1, 2}, 1}, {12, {3, 4, 5}, 1}, {9, {3, 4, 5}, 1}, {13, {3, 4, 5}, 1}};
    case 3:
        return {{9, {1, 2}, 7}, {11, {3, 4, 5}, 1}, {13, {1}, 11}, {12, {3, 4, 5}, 1}};
    case 5:
    case 6:
        return {{11, {1, 2}, 7}, {9, {1}, 5}, {10, {1}, 5}, {13, {3, 4, 5}, 1}, {14, {3, 4, 5}, 1}};
    // Machines 4, 7 and 8 share this list of 14 + 3 + 3 = 20 rows.
    default:
        return {{9, {1, 2}, 7}, {11, {3, 4, 5}, 1}, {12, {3, 4, 5}, 1}};
    }
}

// The forcing picks a row by its index, so the rows must stand exactly in the order of their calls.
TYPED_TEST(Config, WindowFeatureRowsStandInTheOrderOfTheirCalls)
{
    using T = TypeParam;
    std::vector<std::pair<int, int>> expected;  // id, count
    for (const FeatureCallRows& call : featureCallsOf(T::machine)) {
        // The repeat is the outer loop, so counts {1, 2} made seven times stand as 1, 2, 1, 2 and
        // so on, not as seven ones followed by seven twos.
        for (int made = 0; made < call.repeat; ++made) {
            for (const int count : call.counts) {
                expected.emplace_back(call.id, count);
            }
        }
    }
    // These totals are written out separately from the call lists, so a slip in a list shows up
    // before the rows are compared. A machine number that is not in the map makes at() throw.
    const std::map<int, std::size_t> sizes = {{1, 11}, {2, 11}, {3, 31}, {4, 20}, {5, 30}, {6, 30}, {7, 20}, {8, 20}};
    ASSERT_EQ(expected.size(), sizes.at(T::machine));
    // A vector of pairs keeps both order and repeats, which a map or set would lose.
    std::vector<std::pair<int, int>> found;
    for (const auto& row : this->engine_.logic().windowCombinations) {
        EXPECT_EQ(row.symbol.type, slots::NORMAL);
        EXPECT_EQ(row.pay, row.count) << "a row's value is its count";
        found.emplace_back(row.symbol.id, row.count);
    }
    EXPECT_EQ(found, expected);
}

// The empty cell is a normal symbol with id 0, an id that has no row in the paytable.
TYPED_TEST(Config, ANewEngineShowsAnEmptyWindowAtStopZero)
{
    for (const auto& reel : this->engine_.logic().symbolReels) {
        EXPECT_EQ(reel.stop, 0);
        for (const auto& symbol : reel.symbols) {
            EXPECT_TRUE(symbol == slots::Symbol<TypeParam>(0, slots::NORMAL));
        }
    }
}

TYPED_TEST(Config, PaylinesAreTheFiftySharedLines)
{
    const auto& logic = this->engine_.logic();
    ASSERT_EQ(logic.getLineCount(), 50);
    std::set<std::array<int, 5>> distinct;
    for (int id = 0; id < 50; ++id) {
        const slots::LineData& line = logic.lines[static_cast<std::size_t>(id)];
        EXPECT_EQ(line.count, 5);
        std::array<int, 5> cells{};
        for (int reel = 0; reel < 5; ++reel) {
            cells[static_cast<std::size_t>(reel)] = line.cells[reel];
            EXPECT_GE(line.cells[reel], 0);
            EXPECT_LE(line.cells[reel], 3);
            if (id % 2 == 1) {
                EXPECT_EQ(line.cells[reel], 3 - logic.lines[static_cast<std::size_t>(id - 1)].cells[reel]);
            }
        }
        distinct.insert(cells);
    }
    // The set drops equal lines, so a size of 50 means no payline occurs twice.
    EXPECT_EQ(distinct.size(), 50u);
    // The even lines by id; each odd line is the one before it upside down (checked above).
    const std::array<std::array<int, 5>, 25> evenLines = {{
        {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2}, {0, 1, 0, 1, 0},
        {1, 0, 1, 0, 1}, {1, 2, 1, 2, 1}, {0, 1, 1, 1, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1},
        {0, 0, 1, 0, 0}, {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1}, {0, 0, 2, 0, 0}, {2, 2, 0, 2, 2},
        {0, 2, 2, 2, 0}, {2, 0, 0, 0, 2}, {1, 0, 2, 0, 1}, {1, 2, 0, 2, 1}, {0, 2, 0, 2, 0},
        {2, 0, 2, 0, 2}, {0, 2, 1, 2, 0}, {2, 0, 1, 0, 2}, {0, 0, 1, 2, 3}, {0, 1, 2, 3, 3},
    }};
    for (std::size_t even = 0; even < evenLines.size(); ++even) {
        EXPECT_TRUE(std::equal(evenLines[even].begin(), evenLines[even].end(), logic.lines[2 * even].cells))
            << "line " << 2 * even;
    }
}

// Compares two engines' tables position by position, so the order of rows counts as well as their
// content. The two types differ because each machine has its own symbol type. Sizes are asserted
// first, since the loops index both sides with the size of the first.
template <class A, class B>
void expectSameTables(A& a, B& b)
{
    ASSERT_EQ(a.combinations.size(), b.combinations.size());
    for (std::size_t i = 0; i < a.combinations.size(); ++i) {
        EXPECT_EQ(a.combinations[i].symbol.id, b.combinations[i].symbol.id);
        EXPECT_EQ(a.combinations[i].symbol.type, b.combinations[i].symbol.type);
        EXPECT_EQ(a.combinations[i].count, b.combinations[i].count);
        EXPECT_EQ(a.combinations[i].pay, b.combinations[i].pay);
    }
    ASSERT_EQ(a.windowCombinations.size(), b.windowCombinations.size());
    // Only id and count are compared here; the typed test above already holds every machine's
    // feature rows to the normal type and to a pay equal to the count.
    for (std::size_t i = 0; i < a.windowCombinations.size(); ++i) {
        EXPECT_EQ(a.windowCombinations[i].symbol.id, b.windowCombinations[i].symbol.id);
        EXPECT_EQ(a.windowCombinations[i].count, b.windowCombinations[i].count);
    }
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_TRUE(std::equal(a.lines[i].cells, a.lines[i].cells + 5, b.lines[i].cells));
    }
}

TEST(TableTexts, ReadBothSpacingsAndNeverReadPastTheirValues)
{
    LogCapture log;
    std::vector<slots2::Combination> rows;
    // The counts are separated by a bare comma and the pays by a comma and a space; both must
    // parse without a log line.
    slots2::Combination::create(rows, 3, slots2::NORMAL, "3,4,5", "15, 30, 200", 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].count, 5);
    EXPECT_EQ(rows[2].pay, 200);
    EXPECT_TRUE(log.lines.empty());

    // Three counts but only two pays: the new rows are appended to the three already there, giving
    // five.
    slots2::Combination::create(rows, 4, slots2::NORMAL, "3,4,5", "30, 100", 3);
    EXPECT_EQ(rows.size(), 5u) << "two pays, two rows";
    std::vector<slots2::WindowCombination> features;
    // The last argument, 4, is larger than the two values in each text, so only two rows may come
    // out.
    slots2::WindowCombination::create(features, 9, slots2::NORMAL, "1, 2", "1, 2", 4);
    EXPECT_EQ(features.size(), 2u);
    // The first call logged nothing, so both lines come from the two calls with too few values.
    EXPECT_EQ(log.startingWith(">> table").size(), 2u);

    std::vector<slots::LineData> lines;
    slots::pushLine(lines, "0,1,2,1,0");
    // A text with fewer than five cells adds no line at all and is logged instead.
    slots::pushLine(lines, "0,1,2");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].cells[2], 2);
    EXPECT_EQ(log.startingWith(">> payline").size(), 1u);
}

TEST(ConfigGroups, MachinesFourSevenEightAndFiveSixBuildIdenticalTables)
{
    LogCapture quiet;
    Engine<slots4::Traits> four;
    Engine<slots7::Traits> seven;
    Engine<slots8::Traits> eight;
    Engine<slots5::Traits> five;
    Engine<slots6::Traits> six;
    // Ids are compared too, wild row included, so the machines of a group must also share their
    // wild id.
    expectSameTables(four.logic(), seven.logic());
    expectSameTables(four.logic(), eight.logic());
    expectSameTables(five.logic(), six.logic());
}

}  // namespace
