// Loading a 9x9 level for play: reading and checking the file, converting it, the working copy and its
// target counters. Budget: median at most 2 ms.
#include <benchmark/benchmark.h>

#include "level/loading_manager.h"
#include "platform/debug_log.h"

namespace {

using Brisvale::Scripts::Level::LoadingManager;

void LoadForPlay(benchmark::State& state) {
    Brisvale::Platform::Debug::SetQuiet(true);
    int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto loaded = LoadingManager::LoadForPlay(level);
        if (!loaded) state.SkipWithError("the level did not load");
        benchmark::DoNotOptimize(loaded);
    }
}

BENCHMARK(LoadForPlay)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
