// Spins per second of each machine's SlotLogic::spin on one core, with the line return, its standard error
// and the hit rate. "spin" is a simulation's spin, which keeps no outcome records; "spin_with_outcomes" is
// the machine layer's, which keeps them for the presentation.
//
// Flags of its own, before the benchmark library's: --seed=N starts the spins' draws (runs in parallel
// processes with different seeds simulate different spins) and --strip_seed=N arranges the strips.
//
// Instructions per spin, which unlike the time do not depend on what else the machine runs, can be counted
// with callgrind collecting inside the spin only, for example for machine 4:
//   valgrind --tool=callgrind '--toggle-collect=vornhalt::slots::SlotLogic<vornhalt::slots4::Traits>::spin*'
//       build/bench/slots_bench --benchmark_filter='^spin/machine4$' --benchmark_min_time=0.3
// and dividing the collected total by the number of spin calls (callgrind_annotate --tree=caller).
#include "slots/Machines.h"

#include "DataCenter.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vornhalt;

// The player data on a store in a temporary folder, removed when the program ends.
class TemporaryStore {
public:
    TemporaryStore()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "slots_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
        }
        engine::SettingsStore::getInstance()->open(folder_ + "/settings");
    }
    ~TemporaryStore()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;

private:
    std::string folder_;
};

// A player with no scripted window queued and no puzzle tokens, and a silenced log.
void prepareQuietPlayer()
{
    static TemporaryStore store;
    engine::setLogSilenced(true);
    DataCenter* data = DataCenter::sharedCenter();
    data->newInstallerSymbols.clear();
    data->subPuzzleWild(static_cast<int>(data->getPuzzleWild()));
    data->subPuzzleMiddle(static_cast<int>(data->getPuzzleMiddle()));
}

struct Seeds {
    long spins = 1;
    long strips = 20240601;
};

// The line win of each spin, as a share of the spin's line bets: their mean and its standard error.
class LineReturn {
public:
    void add(std::int64_t win)
    {
        wins_ += win;
        squaredWins_ += static_cast<double>(win) * static_cast<double>(win);
        spinsWithAWin_ += win > 0 ? 1 : 0;
    }

    void report(benchmark::State& state, double betPerSpin) const
    {
        const double spins = static_cast<double>(state.iterations());
        const double mean = static_cast<double>(wins_) / spins;
        const double variance = spins > 1 ? (squaredWins_ - spins * mean * mean) / (spins - 1) : 0.0;
        state.counters["line_return"] = mean / betPerSpin;
        state.counters["line_return_se"] = std::sqrt(variance / spins) / betPerSpin;
        state.counters["line_hit_rate"] = static_cast<double>(spinsWithAWin_) / spins;
    }

private:
    std::int64_t wins_ = 0;
    double squaredWins_ = 0.0;
    std::int64_t spinsWithAWin_ = 0;
};

template <class T>
void spin(benchmark::State& state, Seeds seeds, bool keepsOutcomes)
{
    prepareQuietPlayer();
    srand48(seeds.strips);
    std::unique_ptr<slots::SlotLogic<T>> logic(slots::SlotLogic<T>::create());
    srand48(seeds.spins);
    slots::SpinResult<T> result;
    result.keepsOutcomes = keepsOutcomes;
    slots::LineData spareLine;
    int spareCells[slots::kReelCount] = {};
    constexpr int kLineBet = 1;
    LineReturn lineReturn;
    for (auto _ : state) {
        logic->spin(kLineBet, logic->paylines(), logic->getLineCount(), &result, &spareLine, spareCells, false);
        lineReturn.add(result.totalWin);
        benchmark::DoNotOptimize(result.totalWin);
    }
    state.SetItemsProcessed(state.iterations());
    lineReturn.report(state, static_cast<double>(kLineBet) * logic->getLineCount());
    engine::setLogSilenced(false);
}

// Reads --name=value into `value`; false when the argument is another one.
bool readFlag(const char* argument, const char* name, long& value)
{
    const std::string prefix = std::string("--") + name + "=";
    if (std::strncmp(argument, prefix.c_str(), prefix.size()) != 0) {
        return false;
    }
    value = std::strtol(argument + prefix.size(), nullptr, 10);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Seeds seeds;
    std::vector<char*> forLibrary;
    for (int i = 0; i < argc; ++i) {
        if (i == 0 || (!readFlag(argv[i], "seed", seeds.spins) && !readFlag(argv[i], "strip_seed", seeds.strips))) {
            forLibrary.push_back(argv[i]);
        }
    }
    int libraryArgc = static_cast<int>(forLibrary.size());
    benchmark::Initialize(&libraryArgc, forLibrary.data());
    if (benchmark::ReportUnrecognizedArguments(libraryArgc, forLibrary.data())) {
        return 1;
    }
    for (const bool keepsOutcomes : {false, true}) {
        slots::Machines::forEach([&]<class M>() {
            const std::string name = std::string(keepsOutcomes ? "spin_with_outcomes" : "spin") + "/machine" +
                                     std::to_string(M::id);
            benchmark::RegisterBenchmark(name.c_str(), spin<typename M::Math>, seeds, keepsOutcomes);
        });
    }
    benchmark::AddCustomContext("seed", std::to_string(seeds.spins));
    benchmark::AddCustomContext("strip_seed", std::to_string(seeds.strips));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
