/*
 * Checks symbols drawn two cells tall, whose upper half covers the cell above them on the same
 * reel. Each case writes one column into reel 0 of a new engine, evaluates it, and compares the
 * covered rows, the log, the result window and the symbols on the straight paylines. The engine's
 * own symbols must stay as written, because the expansion belongs to the result alone. Which
 * symbols are tall depends on the machine.
 */
#include "slot_test_support.h"

namespace {

using namespace slot_test;

constexpr int W = -100;  // the machine's wild, as a wild

// Covered holds the rows that were overwritten, not the rows of the symbols that cover them: a
// tall symbol in row 2 gives 1.
struct DoubleHeightCase {
    int machine;
    std::array<int, 4> column;    // reel 0, top to bottom, as written into the engine
    std::array<int, 4> expected;  // as the lines and the window see it
    std::vector<int> covered;     // the reel's doubleRows
    std::vector<std::string> log;
};

// A tall symbol in row 0 has nothing above it to cover. When rows 2 and 3 both hold tall symbols,
// the one in row 2 leaves row 1 alone and is itself covered by row 3, and the log names code 1 for
// it. On machine 6 the column 2, 8, 2, 8 thus becomes 8, 8, 8, 8 with rows 0 and 2 covered.
const DoubleHeightCase kCases[] = {
    {1, {5, 6, W, 6}, {5, W, W, 6}, {1}, {">> replace code:6 to code:11"}},
    {1, {5, 6, W, W}, {5, 6, W, W}, {2}, {">>last and prev are double nodes, fixing", ">> replace code:1 to code:11"}},
    {1, {W, 5, 6, 7}, {W, 5, 6, 7}, {}, {}},
    {1, {5, 6, 8, 6}, {5, 6, 8, 6}, {}, {}},
    {2, {5, 6, 8, 6}, {5, 8, 8, 6}, {1}, {">> replace code:6 to code:8"}},
    {2, {5, 6, W, 6}, {5, 6, W, 6}, {}, {}},
    {3, {5, 13, 6, 6}, {13, 13, 6, 6}, {0}, {">> replace code:5 to code:13"}},
    {3, {5, 6, W, 6}, {5, W, W, 6}, {1}, {">> replace code:6 to code:10"}},
    {3, {5, 8, 13, 6}, {8, 13, 13, 6}, {0, 1}, {">> replace code:5 to code:8", ">> replace code:8 to code:13"}},
    {4, {1, 2, 5, 7}, {2, 2, 7, 7}, {0, 2}, {">> replace code:1 to code:2", ">> replace code:5 to code:7"}},
    {4, {5, W, 6, 6}, {W, W, 6, 6}, {0}, {">> replace code:5 to code:10"}},
    {5,
     {1, 2, 3, 4},
     {2, 2, 4, 4},
     {0, 2},
     {">>last and prev are double nodes, fixing", ">> replace code:1 to code:2", ">> replace code:1 to code:4"}},
    {5, {5, W, 6, 6}, {5, W, 6, 6}, {}, {}},
    {6, {5, 8, 6, 2}, {8, 8, 2, 2}, {0, 2}, {">> replace code:5 to code:8", ">> replace code:6 to code:2"}},
    {6,
     {2, 8, 2, 8},
     {8, 8, 8, 8},
     {0, 2},
     {">>last and prev are double nodes, fixing", ">> replace code:2 to code:8", ">> replace code:1 to code:8"}},
    {7, {8, 7, 5, 5}, {7, 7, 5, 5}, {0}, {">> replace code:8 to code:7"}},
    {8, {5, 5, 8, 7}, {5, 5, 7, 7}, {2}, {">>last and prev are double nodes, fixing", ">> replace code:1 to code:7"}},
};

// A wild needs both the machine's wild id and the wild type, so the cases can use one marker
// although the id differs by machine.
template <class T>
slots::Symbol<T> codeCell(int code)
{
    return code == W ? slots::Symbol<T>(T::wildId, slots::WILD) : slots::Symbol<T>(code, slots::NORMAL);
}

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

TEST(DoubleHeight, TheUpperHalfCoversTheCellAboveForLinesAndWindow)
{
    for (const DoubleHeightCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "machine " << c.machine << " column " << c.column[0] << ","
                                        << c.column[1] << "," << c.column[2] << "," << c.column[3]);
        withMachine(c.machine, [&]<class T>() {
            LogCapture log;
            Engine<T> engine;
            // Plain 6 is not tall on any machine, so nothing but the column under test can expand.
            engine.fill(6);
            for (int row = 0; row < 4; ++row) {
                engine.logic().symbolReels[0].symbols[row] = codeCell<T>(c.column[static_cast<std::size_t>(row)]);
            }
            // Drops whatever was logged while the engine was built and filled, so that only the
            // evaluation's lines are compared.
            log.lines.clear();
            engine.evaluate(1);

            EXPECT_EQ(engine.logic().reels[0].doubleRows, c.covered);
            EXPECT_EQ(expansionLines(log), c.log);
            // Lines 0, 3, 1 and 2 run straight along rows 0, 1, 2 and 3.
            const int lineOfRow[4] = {0, 2, 3, 1};
            for (int row = 0; row < 4; ++row) {
                const slots::Symbol<T> expected = codeCell<T>(c.expected[static_cast<std::size_t>(row)]);
                EXPECT_EQ(engine.result().window.rows[row].cells[0], expected.id) << "row " << row;
                EXPECT_TRUE(engine.outcomeOfLine(lineOfRow[row]).symbols[0] == expected) << "row " << row;
                EXPECT_TRUE(engine.logic().symbolReels[0].symbols[row] ==
                            codeCell<T>(c.column[static_cast<std::size_t>(row)]))
                    << "the engine's window stays as written";
            }
            for (int reel = 1; reel < 5; ++reel) {
                EXPECT_TRUE(engine.logic().reels[reel].doubleRows.empty());
            }
        });
    }
}

TEST(DoubleHeight, AnExpandedWildStandsInOnTheLinesThroughItsUpperHalf)
{
    LogCapture quiet;
    Engine<slots1::Traits> engine;
    // The wild in row 2 of reel 0 covers the 5 above it, and the 7 on the last reel ends the run
    // at four.
    engine.write({{{6, 6, 6, 6, 6}, {5, 5, 5, 5, 7}, {11, 6, 6, 6, 6}, {6, 6, 6, 6, 6}}});
    engine.evaluate(1);
    // Row 1 reads W, 5, 5, 5, 7: four of symbol 5.
    EXPECT_EQ(engine.outcomeOfLine(2).pay, 50);
}

}  // namespace
