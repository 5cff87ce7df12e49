/*
 * Checks what a spin does to the window, the random generator, the queue of scripted windows and
 * the puzzle tokens. The typed tests spin from a seed and compare window and generator position
 * with replaySpin or with a fixed number of draws; the later tests use chosen machines and
 * hand-written windows. The queue and the tokens live in the shared DataCenter, which outlasts
 * each test, so a test has to set them through playerWith before it spins or evaluates.
 */
#include "spin_replay.h"

#include "Util.h"

#include <cstdlib>

namespace {

using namespace slot_test;

// Twenty ids row by row from the top, five to a row, so the first row is 1, 1, 1, 3, 4.
const char* const kFreshScript = "1,1,1,3,4,2,2,2,5,6,3,3,3,7,8,4,4,4,4,4";

// Compares stops as well as symbols, since a script replaces the symbols but leaves the drawn
// stops. A failed ASSERT here only leaves this function, so a caller that loops has to look for
// the failure itself.
template <class T>
void expectWindow(const slots::SlotLogic<T>& logic, const PredictedSpin<T>& predicted, long seed)
{
    for (int reel = 0; reel < 5; ++reel) {
        ASSERT_EQ(logic.symbolReels[reel].stop, predicted.window[reel].stop) << "seed " << seed;
        for (int row = 0; row < 4; ++row) {
            const auto& actual = logic.symbolReels[reel].symbols[row];
            const auto& expected = predicted.window[reel].symbols[row];
            ASSERT_TRUE(actual == expected) << "seed " << seed << " row " << row << " reel " << reel << ": "
                                            << actual.id << "/" << actual.type << " instead of " << expected.id
                                            << "/" << expected.type;
        }
    }
}

// Starts each test without tokens or queued windows. Otherwise machines 5 and 6 would overwrite
// reels 0 and 2 after the draw and the replay would not match.
template <class T>
class Spin : public ::testing::Test {
protected:
    void SetUp() override { playerWith(0, 0); }

    // Spins from a seed, then replays the same seed; both must end at the same generator position.
    PredictedSpin<T> spinAndReplay(long seed, bool freeSpin, const std::vector<int>* scripted)
    {
        srand48(seed);
        engine_.spin(freeSpin, 2);
        // The next number after the spin stands for the generator's position; the replay must
        // arrive at the same one.
        const long afterSpin = lrand48();
        srand48(seed);
        // Replaying after the spin is fine, because replaySpin reads the strips and the paying
        // combinations but not the window that the spin has written.
        const PredictedSpin<T> predicted = replaySpin(engine_.logic(), freeSpin, scripted);
        EXPECT_EQ(lrand48(), afterSpin) << "seed " << seed << ": the spin made another number of draws";
        expectWindow(engine_.logic(), predicted, seed);
        return predicted;
    }

    // Declared before the engine, so it is already capturing when the engine is created and still
    // is when the engine is destroyed.
    LogCapture log_;
    Engine<T> engine_;
};
TYPED_TEST_SUITE(Spin, AllMachines, MachineName);

TYPED_TEST(Spin, DrawsExactlyAsTheReplayOfItsSeed)
{
    using T = TypeParam;
    int freeSpins = 0;
    int unforced = 0;
    int forcedWithoutCopies = 0;
    int forcedWithCopies = 0;
    int fireWritten = 0;
    int fireDropped = 0;
    for (long seed = 1; seed <= 1500; ++seed) {
        // Every fourth seed is a free spin, which gives 375 of the 1500.
        const bool freeSpin = seed % 4 == 0;
        const PredictedSpin<T> predicted = this->spinAndReplay(seed, freeSpin, nullptr);
        // The ASSERTs in expectWindow do not end this test by themselves; without this check the
        // loop would go on and repeat the failure for many seeds.
        if (this->HasFatalFailure()) {
            return;
        }
        freeSpins += freeSpin ? 1 : 0;
        unforced += !freeSpin && !predicted.forced ? 1 : 0;
        forcedWithoutCopies += predicted.forced && predicted.copies == 0 ? 1 : 0;
        forcedWithCopies += predicted.forced && predicted.copies > 0 ? 1 : 0;
        fireWritten += predicted.fireCopiesWritten;
        fireDropped += predicted.fireCopiesDropped;
    }
    // The seeds reach every kind of spin, so the replay above covered each of them.
    EXPECT_GT(freeSpins, 0);
    EXPECT_GT(unforced, 0);
    EXPECT_GT(forcedWithoutCopies, 0);
    EXPECT_GT(forcedWithCopies, 0);
    // Only machines 1 and 2 take the extra draw that can drop a copy, so on the others both
    // counters stay at 0.
    if constexpr (T::machine <= 2) {
        EXPECT_GT(fireWritten, 0);
        EXPECT_GT(fireDropped, 0);
    }
}

// The five draws are one stop per reel. Skipping five numbers from the same seed must therefore
// lead to the number that follows the spin.
TYPED_TEST(Spin, AFreeSpinMakesFiveDrawsAndIsNeverForced)
{
    for (long seed = 1; seed <= 60; ++seed) {
        srand48(seed);
        this->engine_.spin(true);
        const long afterSpin = lrand48();
        srand48(seed);
        for (int draw = 0; draw < 5; ++draw) {
            lrand48();
        }
        ASSERT_EQ(lrand48(), afterSpin) << "seed " << seed;
    }
}

// Evaluates the window left by the spin a second time, with the same line bet, and expects equal
// results. A spin that forced symbols but kept the result from before would fail here. It relies
// on there being no tokens, as an evaluation on machines 5 and 6 would spend them.
TYPED_TEST(Spin, TheResultIsThatOfTheFinalWindow)
{
    using T = TypeParam;
    for (long seed = 1; seed <= 200; ++seed) {
        srand48(seed);
        this->engine_.spin(false, 3);
        // Has to be a copy, because evaluate writes into the same result object.
        const slots::SpinResult<T> fromSpin = this->engine_.result();
        this->engine_.evaluate(3);
        const slots::SpinResult<T>& again = this->engine_.result();
        ASSERT_EQ(fromSpin.totalWin, again.totalWin) << "seed " << seed;
        ASSERT_EQ(fromSpin.scatter, again.scatter);
        ASSERT_EQ(fromSpin.bonus, again.bonus);
        ASSERT_EQ(fromSpin.exp, again.exp);
        ASSERT_EQ(fromSpin.fst, again.fst);
        ASSERT_EQ(fromSpin.puzzle, again.puzzle);
        for (int row = 0; row < 4; ++row) {
            ASSERT_TRUE(std::equal(fromSpin.window.rows[row].cells, fromSpin.window.rows[row].cells + 5,
                                   again.window.rows[row].cells));
        }
        ASSERT_TRUE(std::equal(fromSpin.window.stops, fromSpin.window.stops + 5, again.window.stops));
    }
}

TYPED_TEST(Spin, TheQueuedScriptReplacesTheDrawnWindowOnceAndForcesNothing)
{
    using T = TypeParam;
    DataCenter* data = DataCenter::sharedCenter();
    const std::vector<int> script = Util::string2symbols(kFreshScript);
    for (const bool freeSpin : {false, true}) {
        for (long seed : {3L, 12L, 21L}) {
            // Refilled for each round, as a spin takes an entry. The second entry starts with 2,
            // which shows afterwards that the first one was taken.
            data->newInstallerSymbols = {kFreshScript, "2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2"};
            this->log_.lines.clear();
            const bool reads = T::machine != 2;  // machine 2 never reads the queue
            // Where the queue is not read, the replay gets no script and so expects the drawn
            // window, with forcing possible as usual.
            this->spinAndReplay(seed, freeSpin, reads ? &script : nullptr);
            if (reads) {
                EXPECT_EQ(data->newInstallerSymbols.size(), 1u);
                EXPECT_EQ(data->newInstallerSymbols.front()[0], '2') << "the oldest entry goes first";
                EXPECT_EQ(this->log_.startingWith(">> symbols from new installers:"),
                          std::vector<std::string>{std::string(">> symbols from new installers:") + kFreshScript});
            } else {
                EXPECT_EQ(data->newInstallerSymbols.size(), 2u) << "machine 2 leaves the queue alone";
                EXPECT_TRUE(this->log_.startingWith(">> symbols from new installers").empty());
            }
        }
    }
}

TEST(ScriptedSpin, TheFreshInstallWindowPaysOnMachineOne)
{
    LogCapture quiet;
    playerWith(0, 0)->newInstallerSymbols = {kFreshScript};
    Engine<slots1::Traits> engine;
    srand48(6);
    engine.spin(false, 4);
    // The window pays 545 per unit of line bet, so a bet of 4 gives 2180.
    EXPECT_EQ(engine.result().totalWin, 545 * 4);
    const int expected[4][5] = {{1, 1, 1, 3, 4}, {2, 2, 2, 5, 6}, {3, 3, 3, 7, 8}, {4, 4, 4, 4, 4}};
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(std::equal(expected[row], expected[row] + 5, engine.result().window.rows[row].cells));
        for (int reel = 0; reel < 5; ++reel) {
            EXPECT_EQ(engine.logic().symbolReels[reel].symbols[row].type, slots::NORMAL);
        }
    }
    EXPECT_TRUE(DataCenter::sharedCenter()->newInstallerSymbols.empty());
}

TEST(ScriptedSpin, ScriptedCellsArePlainEvenWithTheWildsId)
{
    LogCapture quiet;
    // The top row is 11, 5, 5, 5, 5: if the 11 counted as wild, it would complete five equal
    // symbols.
    playerWith(0, 0)->newInstallerSymbols = {"11,5,5,5,5,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6"};
    Engine<slots1::Traits> engine;
    srand48(6);
    engine.spin(true, 1);
    EXPECT_FALSE(engine.outcomeOfLine(0).win) << "a plain copy of the wild's id does not stand in";
}

// A short entry is still taken from the queue and still rules out forcing; only its ids go unused.
// The longest one tried has 19 ids, one fewer than the window needs.
TEST(ScriptedSpin, AnEntryTooShortForAWindowIsDroppedAndTheDrawStays)
{
    LogCapture log;
    DataCenter* data = playerWith(0, 0);
    Engine<slots4::Traits> engine;
    for (const char* entry : {"1,2,3", "", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"}) {
        SCOPED_TRACE(entry);
        data->newInstallerSymbols = {entry};
        log.lines.clear();
        srand48(15);
        engine.spin(false);
        const long afterSpin = lrand48();
        srand48(15);
        const std::vector<int> shortScript = Util::string2symbols(entry);
        // The short script is passed on instead of null: replaySpin then keeps the drawn symbols
        // but never forces, although it still takes the decision draw.
        const PredictedSpin<slots4::Traits> predicted = replaySpin(engine.logic(), false, &shortScript);
        EXPECT_EQ(lrand48(), afterSpin);
        EXPECT_FALSE(predicted.forced);
        expectWindow(engine.logic(), predicted, 15);
        EXPECT_TRUE(data->newInstallerSymbols.empty());
        EXPECT_EQ(log.startingWith(">> symbols from new installers hold").size(), 1u);
    }
}

TEST(ScriptedSpin, OnlyTheFirstTwentyIdsOfALongerEntryAreUsed)
{
    LogCapture quiet;
    // Holds 23 ids; the three nines at the end must not show up anywhere.
    playerWith(0, 0)->newInstallerSymbols = {"1,2,3,4,5,6,7,1,2,3,4,5,6,7,1,2,3,4,5,6,9,9,9"};
    Engine<slots7::Traits> engine;
    srand48(2);
    engine.spin(true);
    const std::vector<int> script = Util::string2symbols("1,2,3,4,5,6,7,1,2,3,4,5,6,7,1,2,3,4,5,6");
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(engine.logic().symbolReels[k % 5].symbols[k / 5].id, script[static_cast<std::size_t>(k)]);
    }
}

// Spins 30 times on a machine that spends tokens and checks after each spin that one of each kind
// is gone. `fill` is the id that a middle token writes into the whole of reel 2, 1 on machine 5
// and 6 on machine 6.
template <class T>
void expectOneTokenOfEachKindPerSpin(int fill)
{
    LogCapture log;
    // Forty of each kind outlast the 30 spins, so no spin runs without tokens.
    DataCenter* data = playerWith(40, 40);
    Engine<T> engine;
    bool sawForced = false;
    bool sawUnforced = false;
    for (long seed = 1; seed <= 30; ++seed) {
        const std::int64_t wildBefore = data->getPuzzleWild();
        const std::int64_t middleBefore = data->getPuzzleMiddle();
        log.lines.clear();
        srand48(seed);
        // Only the forced flag of this replay is used. The predicted window could not be compared,
        // because the tokens overwrite reels 0 and 2.
        const PredictedSpin<T> predicted = replaySpin(engine.logic(), seed % 5 == 0, nullptr);
        srand48(seed);
        engine.spin(seed % 5 == 0);
        (predicted.forced ? sawForced : sawUnforced) = true;
        EXPECT_EQ(data->getPuzzleWild(), wildBefore - 1);
        EXPECT_EQ(data->getPuzzleMiddle(), middleBefore - 1);
        EXPECT_EQ(log.startingWith(">> replace wild:"),
                  std::vector<std::string>{">> replace wild:1, replace middle:1"});
        for (int row = 0; row < 4; ++row) {
            EXPECT_TRUE(engine.logic().symbolReels[0].symbols[row] == slots::Symbol<T>(12, slots::WILD));
            EXPECT_TRUE(engine.logic().symbolReels[2].symbols[row] == slots::Symbol<T>(fill, slots::NORMAL));
            EXPECT_EQ(engine.result().window.rows[row].cells[0], 12);
            EXPECT_EQ(engine.result().window.rows[row].cells[2], fill);
        }
    }
    // Free spins count as unforced here, so the two flags show that tokens were spent with and
    // without forcing.
    EXPECT_TRUE(sawForced && sawUnforced);
}

TEST(PuzzleTokens, EverySpinTakesOneOfEachKindForcedOrNot)
{
    expectOneTokenOfEachKindPerSpin<slots5::Traits>(1);
    expectOneTokenOfEachKindPerSpin<slots6::Traits>(6);
}

TEST(PuzzleTokens, AWildTokenAloneTurnsReelZeroWildAndLeavesReelTwo)
{
    LogCapture log;
    DataCenter* data = playerWith(2, 0);
    Engine<slots5::Traits> engine;
    // Reel 2 reads 3, 7, 6, 5 from top to bottom, four different ids, so a fill or a change of
    // order would be noticed.
    engine.write({{{1, 2, 3, 5, 6}, {5, 6, 7, 8, 1}, {6, 5, 6, 5, 6}, {7, 7, 5, 6, 7}}});
    log.lines.clear();
    engine.evaluate(1);
    EXPECT_EQ(data->getPuzzleWild(), 1);
    EXPECT_EQ(data->getPuzzleMiddle(), 0);
    EXPECT_EQ(log.startingWith(">> replace wild:"), std::vector<std::string>{">> replace wild:1, replace middle:0"});
    const int reelTwo[4] = {3, 7, 6, 5};
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(engine.logic().symbolReels[0].symbols[row] == slots5::Symbol(12, slots5::WILD));
        EXPECT_EQ(engine.result().window.rows[row].cells[0], 12);
        EXPECT_EQ(engine.logic().symbolReels[2].symbols[row].id, reelTwo[row]);
    }
    EXPECT_EQ(engine.result().window.rows[0].cells[2], 3) << "row 0 keeps its own id";
}

// With no wild token, reel 0 keeps its 5 while reel 2 changes from 5 to 6, which shows that the
// two kinds work separately.
TEST(PuzzleTokens, AMiddleTokenOnMachineSixFillsReelTwoWithSix)
{
    LogCapture log;
    playerWith(0, 1);
    Engine<slots6::Traits> engine;
    engine.fill(5);
    engine.evaluate(1);
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(engine.logic().symbolReels[2].symbols[row] == slots6::Symbol(6, slots6::NORMAL));
        EXPECT_EQ(engine.result().window.rows[row].cells[0], 5);
    }
    EXPECT_EQ(log.startingWith(">> replace wild:"), std::vector<std::string>{">> replace wild:0, replace middle:1"});
    EXPECT_EQ(DataCenter::sharedCenter()->getPuzzleMiddle(), 0);
}

TEST(PuzzleTokens, OnlyMachinesFiveAndSixSpendThem)
{
    for (int machine = 1; machine <= 8; ++machine) {
        SCOPED_TRACE(machine);
        // The lambda is a template, so withMachine can call it with the traits of the machine
        // number at hand.
        withMachine(machine, [&]<class T>() {
            LogCapture log;
            DataCenter* data = playerWith(3, 3);
            Engine<T> engine;
            engine.fill(5);
            log.lines.clear();
            engine.evaluate(1);
            const bool spends = machine == 5 || machine == 6;
            EXPECT_EQ(data->getPuzzleWild(), spends ? 2 : 3);
            EXPECT_EQ(data->getPuzzleMiddle(), spends ? 2 : 3);
            EXPECT_EQ(log.startingWith(">> replace wild:").size(), spends ? 1u : 0u);
            // A spent wild token puts 12 into reel 0 of the result, and an untouched window still
            // shows the 5 it was filled with.
            EXPECT_EQ(engine.result().window.rows[1].cells[0], spends ? 12 : 5);
        });
    }
    // Machines that spend nothing leave three tokens of each kind in the shared data, so they are
    // cleared for whatever runs next.
    playerWith(0, 0);
}

TEST(PuzzleTokens, NoTokensLeaveTheWindowAsDrawn)
{
    LogCapture log;
    playerWith(0, 0);
    Engine<slots5::Traits> engine;
    engine.fill(5);
    engine.evaluate(1);
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_EQ(engine.logic().symbolReels[reel].symbols[1].id, 5);
    }
    // The token step logs its line even when there is nothing to spend, with both counts at 0.
    EXPECT_EQ(log.startingWith(">> replace wild:"), std::vector<std::string>{">> replace wild:0, replace middle:0"});
}

}  // namespace
