/*
 * Checks how a finished spin is presented: which observer calls are made and in what order, what
 * is credited, and how long the win and the end of the spin wait. Tests write the result counters
 * and the window by hand, hand both to present, and then read the recorded calls, pop-ups,
 * balances and log lines. Counters and window are set separately, so a test can let them disagree
 * and show which of the two the presentation follows. No frames are run: delays are read as
 * numbers from the calls and from the returned time.
 */
#include "view_test_support.h"

#include "slots/common/ResultPresentation.h"

#include <array>

namespace {

using namespace view_test;
using slot_test::Rows;

// Bits that can be joined in one mask, for example kScatter | kWin is 9.
enum Feature : unsigned { kScatter = 1, kBonus = 2, kExp = 4, kWin = 8 };

// What the observer hears of onWin and when the spin is over, after the presentation.
struct Timing {
    // Seconds passed along with the onWin call, not time that the test waits.
    float onWinDelay;
    // Includes kSpinOverPause, so it is never below 0.5.
    float spinOverAfter;
};

struct DelayCase {
    const char* what;
    unsigned features;
    Timing machine1;
    Timing machine2;
    Timing later;  // machines 3 to 8
};

// The waits add up: scatter 2.0, bonus 1.5, experience 1.0, and a win 1.5 after onWin, then the
// closing 0.5. Scatter and win on machines 3 to 8 is therefore 2.0 for onWin and 2.0 + 1.5 + 0.5 =
// 4.0 for the end. On machines 1 and 2 a win drops the scatter and bonus waits but keeps the
// experience wait. Machine 2 has no bonus wait even without a win.
const DelayCase kDelayCases[] = {
    {"nothing", 0, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}},
    {"win", kWin, {0.0f, 2.0f}, {0.0f, 2.0f}, {0.0f, 2.0f}},
    {"scatter", kScatter, {2.0f, 2.5f}, {2.0f, 2.5f}, {2.0f, 2.5f}},
    {"scatter and win", kScatter | kWin, {0.0f, 2.0f}, {0.0f, 2.0f}, {2.0f, 4.0f}},
    {"bonus", kBonus, {1.5f, 2.0f}, {0.0f, 0.5f}, {1.5f, 2.0f}},
    {"bonus and win", kBonus | kWin, {0.0f, 2.0f}, {0.0f, 2.0f}, {1.5f, 3.5f}},
    {"experience", kExp, {1.0f, 1.5f}, {1.0f, 1.5f}, {1.0f, 1.5f}},
    {"experience and win", kExp | kWin, {1.0f, 3.0f}, {1.0f, 3.0f}, {1.0f, 3.0f}},
    {"scatter and bonus", kScatter | kBonus, {3.5f, 4.0f}, {2.0f, 2.5f}, {3.5f, 4.0f}},
    {"bonus and experience", kBonus | kExp, {2.5f, 3.0f}, {1.0f, 1.5f}, {2.5f, 3.0f}},
};

// The time returned by presentResult leaves this pause out; present adds it so that the table can
// hold full times.
constexpr float kSpinOverPause = 0.5f;

// A window of plain 1s with one scatter, one bonus and one experience symbol where the features ask.
template <class V>
Rows windowWith(unsigned features)
{
    Rows rows;
    for (auto& row : rows) {
        row.fill(1);
    }
    // The three symbols take different cells on the diagonal, so any mix of features fits in one
    // window without one overwriting another.
    if ((features & kScatter) != 0) {
        rows[0][0] = V::scatterId;
    }
    if ((features & kBonus) != 0) {
        rows[1][1] = V::bonusId;
    }
    if ((features & kExp) != 0) {
        rows[2][2] = V::expId;
    }
    return rows;
}

// Holds everything one presentation leaves behind. The result is filled in by the test beforehand
// and is also changed by the presentation, which sets totalPayout and winCounter.
template <class V>
struct Presented {
    float spinOverAfter = 0.0f;
    RecordingObserver observer;
    std::vector<engine::Vec2> popUps;
    slots::SpinResult<typename V::Math> result;
};

// Presents a result written by hand, with the items standing where a reel at rest shows them.
template <class V>
void present(Presented<V>& presented, const Rows& rows, int spinType = slots::kNormalSpin, int multiplier = 1,
             bool observed = true)
{
    // Only the window is taken from rows; the counters and totalWin must already be set in the
    // result by the caller.
    writeWindow(presented.result, rows);
    // The multiplier and the experience bonus are passed in as values, while the item places come
    // from a callback on the same rows, so no real reels are needed. Pop-ups are collected in the
    // order they are asked for.
    const float after = slots::presentResult<V>(
        observed ? &presented.observer : nullptr, presented.result, spinType, multiplier,
        DataCenter::sharedCenter()->getExpBonus(),
        [&rows](int id) { return restingPositionsOf(rows, id); },
        [&presented](const engine::Vec2& at) { presented.popUps.push_back(at); });
    presented.spinOverAfter = after + kSpinOverPause;
}

template <class V>
void presentFeatures(Presented<V>& presented, unsigned features)
{
    // Sets the counters to match the symbols that windowWith places, except that scatter and bonus
    // count 3 while the window shows one of each.
    presented.result.scatter = (features & kScatter) != 0 ? 3 : 0;
    presented.result.bonus = (features & kBonus) != 0 ? 3 : 0;
    presented.result.exp = (features & kExp) != 0 ? 1 : 0;
    presented.result.totalWin = (features & kWin) != 0 ? 100 : 0;
    present(presented, windowWith<V>(features));
}

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override { setBalances(1000, 100); }
    // Built before SetUp runs, so it may already hold lines when the test body starts; tests that
    // count lines clear it first.
    slot_test::LogCapture log_;
};

TEST_F(PresentationTest, FeatureTimesGiveTheWinDelayAndTheSpinOverTime)
{
    for (const DelayCase& row : kDelayCases) {
        for (int machine = 1; machine <= 8; ++machine) {
            withView(machine, [&]<class V>() {
                Presented<V> presented;
                presentFeatures(presented, row.features);
                const Timing expected = machine == 1 ? row.machine1 : machine == 2 ? row.machine2 : row.later;
                const std::vector<ObservedCall> wins = presented.observer.named("onWin");
                // A failed assertion leaves only this lambda, which protects wins[0] below and
                // lets the remaining machines still be checked.
                ASSERT_EQ(wins.size(), 1u) << row.what << ", machine " << machine;
                EXPECT_FLOAT_EQ(wins[0].delay, expected.onWinDelay) << row.what << ", machine " << machine;
                EXPECT_FLOAT_EQ(presented.spinOverAfter, expected.spinOverAfter) << row.what << ", machine " << machine;
            });
        }
    }
}

template <class V>
class PresentationOfEachMachine : public PresentationTest {};
TYPED_TEST_SUITE(PresentationOfEachMachine, AllViews, ViewName);

TYPED_TEST(PresentationOfEachMachine, ReportsFeaturesInOrderThenTheWin)
{
    using V = TypeParam;
    Presented<V> presented;
    Rows rows = windowWith<V>(kScatter | kBonus | kExp);
    // A second experience symbol beside the one at row 2, reel 2, which is why onGetXP is expected
    // twice while the other features report once.
    rows[3][4] = V::expId;
    presented.result.scatter = 3;
    presented.result.bonus = 3;
    presented.result.exp = 2;
    presented.result.totalWin = 40;
    present(presented, rows);

    const std::vector<std::string> expected = {"onFreeSpin", "onBonus", "onGetXP", "onGetXP", "onWin",
                                               "onUpdatMultiple"};
    EXPECT_EQ(presented.observer.names(), expected);
    // Three scatters are reported as 10 free spins, not as the scatter count.
    EXPECT_EQ(presented.observer.named("onFreeSpin")[0].value, 10);
    EXPECT_EQ(presented.observer.named("onUpdatMultiple")[0].value, 1);
    // The counter starts at zero in a new result and goes up by one for a normal spin.
    EXPECT_EQ(presented.result.winCounter, 1);
}

TYPED_TEST(PresentationOfEachMachine, ExperienceIsOneCreditForAllSymbolsWithAPopUpAndAFlightEach)
{
    using V = TypeParam;
    DataCenter::sharedCenter()->setExpBonus(200);
    // The stored 200 reads back as 30 experience per symbol, and the sums below rest on that
    // figure.
    ASSERT_EQ(DataCenter::sharedCenter()->getExpBonus(), 30);
    Rows rows = windowWith<V>(0);
    rows[0][1] = V::expId;
    rows[3][1] = V::expId;
    rows[2][4] = V::expId;
    Presented<V> presented;
    // Deliberately differs from the three symbols in the window: the credit is 3 x 30 = 90, so the
    // amount follows the window and not this counter.
    presented.result.exp = 2;
    const Balances before = balances();
    this->log_.lines.clear();
    present(presented, rows);

    EXPECT_EQ(balances().xp - before.xp, 90);
    // One save for the experience, one for the chips.
    EXPECT_EQ(this->log_.startingWith(">>info saved").size(), 2u);
    // The order is reel by reel and from the bottom row up: reel 1 gives row 3 before row 0, and
    // reel 4 follows.
    const std::vector<engine::Vec2> expected = {restingCellCentre(3, 1), restingCellCentre(0, 1),
                                                restingCellCentre(2, 4)};
    EXPECT_EQ(presented.popUps, expected);
    const std::vector<ObservedCall> flights = presented.observer.named("onGetXP");
    ASSERT_EQ(flights.size(), 3u);
    for (std::size_t i = 0; i < flights.size(); ++i) {
        EXPECT_EQ(flights[i].points, (std::vector<engine::Vec2>{expected[i], kXpTarget})) << i;
    }
    // Three flights share a single wait of one second; the delay does not grow with the number of
    // symbols.
    EXPECT_FLOAT_EQ(presented.observer.named("onWin")[0].delay, 1.0f);
}

TYPED_TEST(PresentationOfEachMachine, PaysTheChargedMultiplierNotTheBoosterOfNow)
{
    using V = TypeParam;
    // The current booster must have no effect: the spin was charged at 2, so 200 pays 400, where
    // the booster would give 1000.
    DataCenter::sharedCenter()->boostMultiplier = 5;
    Presented<V> presented;
    presented.result.totalWin = 200;
    const Balances before = balances();
    present(presented, windowWith<V>(0), slots::kNormalSpin, 2);

    EXPECT_EQ(presented.result.totalPayout, 400);
    EXPECT_EQ(balances().chips - before.chips, 400);
    EXPECT_EQ(presented.observer.named("onWin")[0].value, 400);
}

TYPED_TEST(PresentationOfEachMachine, AFreeSpinCountsNoWinAndSkipsTheMultiplierReport)
{
    using V = TypeParam;
    Presented<V> presented;
    presented.result.totalWin = 200;
    present(presented, windowWith<V>(0), slots::kFreeSpin, 2);

    EXPECT_EQ(presented.observer.names(), (std::vector<std::string>{"onWin"}));
    EXPECT_EQ(presented.observer.named("onWin")[0].value, 400);
    // The payout is still multiplied, 200 x 2 = 400, but a free spin leaves the win counter alone.
    EXPECT_EQ(presented.result.winCounter, 0);
    // The win's 1.5 seconds and the closing 0.5 apply to free spins as well.
    EXPECT_FLOAT_EQ(presented.spinOverAfter, 2.0f);
}

TYPED_TEST(PresentationOfEachMachine, ANothingSpinStillCreditsZeroAndCountsOneWin)
{
    using V = TypeParam;
    Presented<V> presented;
    this->log_.lines.clear();
    present(presented, windowWith<V>(0), slots::kAutoSpin);

    EXPECT_EQ(presented.observer.names(), (std::vector<std::string>{"onWin", "onUpdatMultiple"}));
    EXPECT_EQ(presented.observer.named("onWin")[0].value, 0);
    // Crediting zero chips still saves once, so the number of saves does not depend on whether the
    // spin won.
    EXPECT_EQ(this->log_.startingWith(">>info saved").size(), 1u);
}

TYPED_TEST(PresentationOfEachMachine, WithoutAnObserverOnlyTheChipsAreCredited)
{
    using V = TypeParam;
    Rows rows = windowWith<V>(kScatter | kBonus | kExp);
    Presented<V> presented;
    presented.result.scatter = 3;
    presented.result.bonus = 3;
    presented.result.exp = 1;
    presented.result.totalWin = 30;
    const Balances before = balances();
    present(presented, rows, slots::kNormalSpin, 3, false);

    EXPECT_EQ(balances().chips - before.chips, 90);
    EXPECT_EQ(balances().xp, before.xp);
    EXPECT_TRUE(presented.popUps.empty());
    // With no observer the feature waits of 2.0, 1.5 and 1.0 are left out, and just the win's 1.5
    // and the closing 0.5 remain. The chips are still credited at 30 x 3 = 90.
    EXPECT_FLOAT_EQ(presented.spinOverAfter, 2.0f);
}

TYPED_TEST(PresentationOfEachMachine, FireSpinTriggerAndChestAreReportedOnlyByMachinesOneAndTwo)
{
    using V = TypeParam;
    Presented<V> presented;
    presented.result.scatter = 3;
    presented.result.fst = 3;
    presented.result.chest = 1;
    presented.result.bonus = 1;
    present(presented, windowWith<V>(kScatter | kBonus));

    // All machines get the same counters; those without hasFireSpin must pass over fst and chest
    // silently. Where they are reported, they come between the free spins and the bonus. A bonus
    // count of 1 is enough for onBonus.
    const std::vector<std::string> expected =
        V::hasFireSpin ? std::vector<std::string>{"onFreeSpin", "onFireSpin", "onGetChest", "onBonus", "onWin",
                                                  "onUpdatMultiple"}
                       : std::vector<std::string>{"onFreeSpin", "onBonus", "onWin", "onUpdatMultiple"};
    EXPECT_EQ(presented.observer.names(), expected);
}

TYPED_TEST(PresentationOfEachMachine, ASpinGoneBeforeItsPresentationIsCreditedAtOnce)
{
    using V = TypeParam;
    DataCenter::sharedCenter()->setExpBonus(200);
    DataCenter::sharedCenter()->boostMultiplier = 10;
    slots::SpinResult<typename V::Math> result;
    Rows rows = windowWith<V>(kExp);
    // Together with the symbol at row 2, reel 2 this makes two, worth 2 x 30 = 60 experience.
    rows[0][4] = V::expId;
    writeWindow(result, rows);
    result.exp = 2;
    result.totalWin = 70;

    for (const bool observed : {true, false}) {
        // The same result is credited in both rounds, so the balances are read afresh each time.
        // Chips are paid either way, 70 x 3 = 210 with the booster of 10 ignored, but experience
        // is paid only when observed.
        const Balances before = balances();
        slots::creditUnpresentedSpin<V>(observed, result, 3, DataCenter::sharedCenter()->getExpBonus());
        EXPECT_EQ(balances().chips - before.chips, 210) << observed;
        EXPECT_EQ(balances().xp - before.xp, observed ? 60 : 0) << observed;
    }
}

struct BonusCellsCase {
    int machine;
    std::vector<std::pair<int, int>> placed;    // (row, reel) holding the bonus symbol
    std::vector<std::pair<int, int>> reported;  // (row, col) in the order of onBonus
};

// The cells are placed out of order in several rows, and the reported list is sorted by row and
// then by reel: on machine 6, (2, 1) comes before (2, 2). Machine 2 reports no cells even with
// three symbols in the window.
const BonusCellsCase kBonusCellsCases[] = {
    {1, {{1, 0}, {0, 3}}, {{0, 3}, {1, 0}}},
    {2, {{1, 0}, {0, 3}, {3, 3}}, {}},
    {3, {{2, 1}, {0, 4}, {3, 0}}, {{0, 4}, {2, 1}, {3, 0}}},
    {4, {{3, 4}, {3, 0}, {0, 2}}, {{0, 2}, {3, 0}, {3, 4}}},
    {5, {{1, 1}}, {{1, 1}}},
    {6, {{2, 2}, {2, 1}}, {{2, 1}, {2, 2}}},
    {7, {{0, 0}, {0, 4}}, {{0, 0}, {0, 4}}},
    {8, {{3, 3}, {1, 3}}, {{1, 3}, {3, 3}}},
};

TEST_F(PresentationTest, BonusCellsGoRowByRowFromTheTop)
{
    for (const BonusCellsCase& row : kBonusCellsCases) {
        withView(row.machine, [&]<class V>() {
            Rows rows = windowWith<V>(0);
            for (const auto& [windowRow, reel] : row.placed) {
                rows[windowRow][reel] = V::bonusId;
            }
            Presented<V> presented;
            presented.result.bonus = 3;
            present(presented, rows);
            const std::vector<ObservedCall> bonus = presented.observer.named("onBonus");
            // Machine 2 must also make the call once; only its cell list is empty.
            ASSERT_EQ(bonus.size(), 1u) << row.machine;
            EXPECT_EQ(bonus[0].cells, row.reported) << row.machine;
        });
    }
}

TEST_F(PresentationTest, MachineThreeFliesTheFirstPuzzleSymbolAfterTheScatter)
{
    using V = slots3::ViewTraits;
    Rows rows = windowWith<V>(kScatter);
    rows[1][2] = V::puzzleId;
    rows[3][1] = V::puzzleId;
    rows[0][1] = V::puzzleId;
    Presented<V> presented;
    presented.result.scatter = 3;
    presented.result.puzzle = 1;
    present(presented, rows);

    EXPECT_EQ(presented.observer.names(),
              (std::vector<std::string>{"onFreeSpin", "onGetPuzzle", "onWin", "onUpdatMultiple"}));
    // Of the three puzzle symbols just one flies. The search goes by reel and from the bottom up,
    // so row 3 of reel 1 comes before row 0 of the same reel and before reel 2.
    EXPECT_EQ(presented.observer.named("onGetPuzzle")[0].points,
              (std::vector<engine::Vec2>{restingCellCentre(3, 1), kPuzzleTarget}));
    // The scatter's 2.0 seconds plus 1.5 for the puzzle flight.
    EXPECT_FLOAT_EQ(presented.observer.named("onWin")[0].delay, 3.5f);
}

struct PieceCase {
    const char* what;
    std::vector<std::pair<int, int>> wilds;    // (row, reel)
    std::vector<std::pair<int, int>> middles;  // (row, reel)
    unsigned features;                         // scatter or experience beside the pieces
    float onWinDelay;
};

// Pieces take one second however many there are, and that second is not added to the other waits:
// with experience the delay stays 1.0, and with a scatter it stays 2.0.
const PieceCase kPieceCases[] = {
    {"one wild piece", {{1, 3}}, {}, 0, 1.0f},
    {"a wild and a middle piece", {{0, 0}}, {{2, 4}}, 0, 1.0f},
    {"a wild piece and experience", {{1, 3}}, {}, kExp, 1.0f},
    {"a middle piece and a scatter", {}, {{2, 4}}, kScatter, 2.0f},
    {"two middle pieces", {}, {{3, 0}, {0, 2}}, 0, 1.0f},
};

template <class V>
class PuzzlePieces : public PresentationTest {};
using PieceMachines = ::testing::Types<slots5::ViewTraits, slots6::ViewTraits>;
TYPED_TEST_SUITE(PuzzlePieces, PieceMachines, ViewName);

TYPED_TEST(PuzzlePieces, CreditTheTokensAndFlyMiddlesBeforeWilds)
{
    using V = TypeParam;
    for (const PieceCase& row : kPieceCases) {
        Rows rows = windowWith<V>(row.features);
        for (const auto& [windowRow, reel] : row.wilds) {
            rows[windowRow][reel] = V::puzzleWildPieceId;
        }
        for (const auto& [windowRow, reel] : row.middles) {
            rows[windowRow][reel] = V::puzzleMiddlePieceId;
        }
        Presented<V> presented;
        // These counters only say whether a kind is present. Two middle pieces give pm = 1 and
        // still credit two tokens, because the tokens are counted from the window.
        presented.result.pw = row.wilds.empty() ? 0 : 1;
        presented.result.pm = row.middles.empty() ? 0 : 1;
        presented.result.exp = (row.features & kExp) != 0 ? 1 : 0;
        presented.result.scatter = (row.features & kScatter) != 0 ? 3 : 0;
        DataCenter* data = DataCenter::sharedCenter();
        // The tokens carry over from one table row to the next, so the checks compare differences
        // and not totals.
        const int64_t wildTokens = data->getPuzzleWild();
        const int64_t middleTokens = data->getPuzzleMiddle();
        this->log_.lines.clear();
        present(presented, rows);

        EXPECT_EQ(data->getPuzzleWild() - wildTokens, static_cast<int64_t>(row.wilds.size())) << row.what;
        EXPECT_EQ(data->getPuzzleMiddle() - middleTokens, static_cast<int64_t>(row.middles.size())) << row.what;
        std::vector<ObservedCall> flights = presented.observer.named("onGetReplacePuzzle");
        const std::vector<engine::Vec2> middles = restingPositionsOf(rows, V::puzzleMiddlePieceId);
        const std::vector<engine::Vec2> wilds = restingPositionsOf(rows, V::puzzleWildPieceId);
        ASSERT_EQ(flights.size(), middles.size() + wilds.size()) << row.what;
        for (std::size_t i = 0; i < flights.size(); ++i) {
            // Flights of middle pieces fill the first places and carry the value 1; wild pieces
            // follow with 0, so their index is shifted by the number of middles.
            const bool middle = i < middles.size();
            EXPECT_EQ(flights[i].value, middle ? 1 : 0) << row.what << " " << i;
            EXPECT_EQ(flights[i].points[0], middle ? middles[i] : wilds[i - middles.size()]) << row.what << " " << i;
        }
        EXPECT_FLOAT_EQ(presented.observer.named("onWin")[0].delay, row.onWinDelay) << row.what;
        // The log line shows the counters, not the tokens credited: two middle pieces are logged
        // as "add pw:0, pm:1".
        EXPECT_EQ(this->log_.startingWith("add pw:" + std::to_string(presented.result.pw) +
                                          ", pm:" + std::to_string(presented.result.pm))
                      .size(),
                  1u)
            << row.what;
    }
}

}  // namespace
