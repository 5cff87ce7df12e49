// Spins per second of each machine's SlotLogic::spin on one core, with the line return and hit rate.
// Instructions per spin, which unlike the time do not depend on what else the machine runs, can be
// counted with callgrind collecting inside the spin only, for example for machine 4:
//   valgrind --tool=callgrind '--toggle-collect=vornhalt::slots::SlotLogic<vornhalt::slots4::Traits>::spin*'
//       build/bench/slots_bench --benchmark_filter='machine4$' --benchmark_min_time=0.05
// and dividing the collected total by the number of spin calls (callgrind_annotate --tree=caller).
#include "slots/slots1/SlotMath.h"
#include "slots/slots2/SlotMath.h"
#include "slots/slots3/SlotMath.h"
#include "slots/slots4/SlotMath.h"
#include "slots/slots5/SlotMath.h"
#include "slots/slots6/SlotMath.h"
#include "slots/slots7/SlotMath.h"
#include "slots/slots8/SlotMath.h"

#include "DataCenter.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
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

template <class T>
void spin(benchmark::State& state)
{
    prepareQuietPlayer();
    srand48(20240601);
    std::unique_ptr<slots::SlotLogic<T>> logic(slots::SlotLogic<T>::create());
    std::vector<slots::LineData*> lines;
    for (slots::LineData& line : logic->lines) {
        lines.push_back(&line);
    }
    slots::SpinResult<T> result;
    slots::LineData spareLine;
    int spareCells[5] = {};
    constexpr int kLineBet = 1;
    std::int64_t lineWins = 0;
    std::int64_t spinsWithALineWin = 0;
    for (auto _ : state) {
        logic->spin(kLineBet, lines.data(), logic->getLineCount(), &result, &spareLine, spareCells, false);
        lineWins += result.totalWin;
        spinsWithALineWin += result.totalWin > 0 ? 1 : 0;
        benchmark::DoNotOptimize(result.totalWin);
    }
    const double spins = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["line_return"] = static_cast<double>(lineWins) / (spins * kLineBet * logic->getLineCount());
    state.counters["line_hit_rate"] = static_cast<double>(spinsWithALineWin) / spins;
    engine::setLogSilenced(false);
}

BENCHMARK(spin<slots1::Traits>)->Name("spin/machine1");
BENCHMARK(spin<slots2::Traits>)->Name("spin/machine2");
BENCHMARK(spin<slots3::Traits>)->Name("spin/machine3");
BENCHMARK(spin<slots4::Traits>)->Name("spin/machine4");
BENCHMARK(spin<slots5::Traits>)->Name("spin/machine5");
BENCHMARK(spin<slots6::Traits>)->Name("spin/machine6");
BENCHMARK(spin<slots7::Traits>)->Name("spin/machine7");
BENCHMARK(spin<slots8::Traits>)->Name("spin/machine8");

}  // namespace
