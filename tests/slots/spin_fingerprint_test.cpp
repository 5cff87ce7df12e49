// Long runs of spins, as a player's session makes them (scripted first windows, forced features, free
// spins after a scatter, fire spins after a trigger, puzzle tokens collected and spent), folded into
// fingerprints that must never change: the draws, their order and every value a spin leaves behind.
#include "slot_test_support.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace slot_test;

// 64-bit FNV-1a over a stream of integers.
class Fingerprint {
public:
    void add(std::int64_t value)
    {
        for (int byte = 0; byte < 8; ++byte) {
            value_ = (value_ ^ static_cast<std::uint64_t>((value >> (8 * byte)) & 0xff)) * 1099511628211ull;
        }
    }
    void add(const std::string& text)
    {
        add(static_cast<std::int64_t>(text.size()));
        for (const char c : text) {
            add(c);
        }
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

struct RunPrints {
    std::uint64_t results;   // the drawn window, the shown window, the stops, the win and the counters
    std::uint64_t outcomes;  // every outcome record
    std::uint64_t log;       // every log line
};

// How many spins of each kind a session made, to show that it reached them all, and how many evaluations
// left outcome records.
struct SpinKinds {
    int scripted = 0;
    int free = 0;
    int fire = 0;
    int spendingTokens = 0;
    int withOutcomes = 0;
};

template <class T>
void addResult(Fingerprint& print, const slots::SlotLogic<T>& logic, const slots::SpinResult<T>& result)
{
    for (int reel = 0; reel < 5; ++reel) {
        const auto& drawn = logic.symbolReels[reel];
        print.add(drawn.stop);
        for (const auto& symbol : drawn.symbols) {
            print.add(symbol.id);
            print.add(symbol.type);
        }
        const std::vector<int>& covered = logic.reels[reel].doubleRows;
        print.add(static_cast<std::int64_t>(covered.size()));
        for (const int row : covered) {
            print.add(row);
        }
        print.add(result.window.stops[reel]);
    }
    for (const auto& row : result.window.rows) {
        for (const int id : row.cells) {
            print.add(id);
        }
    }
    for (const std::int64_t value : {result.totalWin, std::int64_t{result.bonus}, std::int64_t{result.scatter},
                                     std::int64_t{result.diamond}, std::int64_t{result.exp},
                                     std::int64_t{result.chest}, std::int64_t{result.puzzle},
                                     std::int64_t{result.fst}}) {
        print.add(value);
    }
    if constexpr (T::spendsPuzzleTokens) {
        print.add(result.pw);
        print.add(result.pm);
    }
}

template <class T>
void addOutcomes(Fingerprint& print, const slots::SpinResult<T>& result)
{
    print.add(static_cast<std::int64_t>(result.outcomes.size()));
    for (const auto& outcome : result.outcomes) {
        print.add(outcome.win ? 1 : 0);
        print.add(outcome.pay);
        print.add(outcome.line.count);
        print.add(outcome.looks.count);
        for (int reel = 0; reel < 5; ++reel) {
            print.add(outcome.line.cells[reel]);
            print.add(outcome.looks.cells[reel]);
            print.add(outcome.symbols[reel].id);
            print.add(outcome.symbols[reel].type);
        }
    }
}

int cellsHolding(const slots::_window& window, int id)
{
    int cells = 0;
    for (const auto& row : window.rows) {
        for (const int held : row.cells) {
            cells += held == id ? 1 : 0;
        }
    }
    return cells;
}

// The player keeps the puzzle pieces of one spin in kPieceSpinEvery; each token taken or given saves the
// player data, so collecting every piece would make the run mostly disk writes.
constexpr int kPieceSpinEvery = 16;

template <class T>
void collectPuzzlePieces(DataCenter* data, const slots::_window& window, int spin)
{
    if (spin % kPieceSpinEvery != 0) {
        return;
    }
    if (const int wilds = cellsHolding(window, T::roles.puzzleWildPiece); wilds > 0) {
        data->addPuzzleWild(wilds);
    }
    if (const int middles = cellsHolding(window, T::roles.puzzleMiddlePiece); middles > 0) {
        data->addPuzzleMiddle(middles);
    }
}

constexpr long kSeed = 8675309;
constexpr int kSpins = 20000;

template <class T>
RunPrints runSession(bool keepsOutcomes, SpinKinds& kinds)
{
    Fingerprint results;
    Fingerprint outcomes;
    Fingerprint log;
    // The player data's save lines show balances that earlier tests leave; the rest is the spins' own.
    const engine::LogSink previous = engine::setLogSink([&log](const std::string& line) {
        if (line.rfind(">>info saved:", 0) != 0) {
            log.add(line);
        }
    });
    DataCenter* data = playerWith(0, 0);
    srand48(kSeed);
    {
        Engine<T> engine;
        engine.result().keepsOutcomes = keepsOutcomes;
        data->newInstallerSymbols = {"1,1,1,3,4,2,2,2,5,6,3,3,3,7,8,4,4,4,4,4", "1,2,3",
                                     "7,7,7,7,7,8,8,8,8,8,5,5,5,5,5,6,6,6,6,6"};
        int freeSpinsLeft = 0;
        for (int spin = 0; spin < kSpins; ++spin) {
            const bool freeSpin = freeSpinsLeft > 0;
            freeSpinsLeft -= freeSpin ? 1 : 0;
            const int lineBet = 1 + spin % 3;
            const std::size_t queued = data->newInstallerSymbols.size();
            const std::int64_t tokens = data->getPuzzleWild() + data->getPuzzleMiddle();
            engine.spin(freeSpin, lineBet);
            kinds.scripted += data->newInstallerSymbols.size() < queued ? 1 : 0;
            kinds.free += freeSpin ? 1 : 0;
            kinds.spendingTokens += data->getPuzzleWild() + data->getPuzzleMiddle() < tokens ? 1 : 0;
            addResult(results, engine.logic(), engine.result());
            addOutcomes(outcomes, engine.result());
            kinds.withOutcomes += engine.result().outcomes.empty() ? 0 : 1;
            if (engine.result().scatter != 0) {
                freeSpinsLeft += 10;
            }
            if constexpr (T::roles.fire != slots::kNoSymbol) {
                if (engine.result().fst != 0) {
                    ++kinds.fire;
                    engine.fill(T::roles.fire);
                    engine.evaluate(lineBet);
                    addResult(results, engine.logic(), engine.result());
                    addOutcomes(outcomes, engine.result());
                }
            }
            if constexpr (T::spendsPuzzleTokens) {
                collectPuzzlePieces<T>(data, engine.result().window, spin);
            }
        }
    }
    results.add(lrand48());
    results.add(data->getPuzzleWild());
    results.add(data->getPuzzleMiddle());
    results.add(static_cast<std::int64_t>(data->newInstallerSymbols.size()));
    engine::setLogSink(previous);
    playerWith(0, 0);
    return {results.value(), outcomes.value(), log.value()};
}

struct RecordedPrints {
    int machine;
    RunPrints prints;
};

// Recorded from the evaluation as it was first written; a change to the spin must leave them as they are.
constexpr RecordedPrints kRecorded[] = {
    {1, {0x9d05a8855b6f0d76, 0x2cc8655acaed5bfd, 0xb96f9d7712911865}},
    {2, {0x51daa48c2bcc3714, 0x706509d28588ad33, 0xad9e76ab4ef8d681}},
    {3, {0xb5e6188fce102f40, 0x7529ad617c429dfb, 0x52adeb6666832159}},
    {4, {0x841686465f9e096b, 0x58f766b0fa9a6ef5, 0x35c8d942d89d391f}},
    {5, {0x5eb4fc9f80a9cdb6, 0x3fef236ad0853f4b, 0x8b4d3fe4c198c749}},
    {6, {0x4ff9994094248736, 0x577d56a05278a8f9, 0x56a4483189f5aa8f}},
    {7, {0xf10ba51fb477acd5, 0x4ba7ca693313dbb5, 0xc59d0f59695fb476}},
    {8, {0xf10ba51fb477acd5, 0x4ba7ca693313dbb5, 0xc59d0f59695fb476}},
};

RunPrints recordedFor(int machine)
{
    for (const RecordedPrints& recorded : kRecorded) {
        if (recorded.machine == machine) {
            return recorded.prints;
        }
    }
    ADD_FAILURE() << "nothing recorded for machine " << machine;
    return {};
}

std::string hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
    return text;
}

template <class T>
class SpinFingerprint : public ::testing::Test {};
TYPED_TEST_SUITE(SpinFingerprint, AllMachines, MachineName);

TYPED_TEST(SpinFingerprint, ALongSessionDrawsAndEvaluatesAsRecorded)
{
    using T = TypeParam;
    const RunPrints recorded = recordedFor(T::machine);
    SpinKinds kinds;
    const RunPrints run = runSession<T>(true, kinds);
    EXPECT_EQ(hex(run.results), hex(recorded.results));
    EXPECT_EQ(hex(run.outcomes), hex(recorded.outcomes));
    EXPECT_EQ(hex(run.log), hex(recorded.log));
    EXPECT_GT(kinds.free, 0);
    EXPECT_EQ(kinds.scripted > 0, T::readsScriptedWindow);
    EXPECT_EQ(kinds.fire > 0, T::roles.fire != slots::kNoSymbol);
    EXPECT_EQ(kinds.spendingTokens > 0, T::spendsPuzzleTokens);
    EXPECT_EQ(kinds.withOutcomes, kSpins);
}

// A simulation keeps no outcome records; everything else is as the machine layer's spins leave it.
TYPED_TEST(SpinFingerprint, ASessionWithoutOutcomeRecordsDrawsAndEvaluatesAsRecorded)
{
    using T = TypeParam;
    const RunPrints recorded = recordedFor(T::machine);
    SpinKinds kinds;
    const RunPrints run = runSession<T>(false, kinds);
    EXPECT_EQ(hex(run.results), hex(recorded.results));
    EXPECT_EQ(hex(run.log), hex(recorded.log));
    EXPECT_EQ(kinds.withOutcomes, 0);
}

}  // namespace
