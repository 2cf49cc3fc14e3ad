// The board scan (CombineManager::GetCombines) of a full 9 x 9 field with 5 colours: still boards as play
// leaves them, and one holding a row of four and an L; counts heap allocations per scan, which a still
// board must not make. Budget: median at most 10 us.
#include <algorithm>
#include <utility>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "blocks/square.h"
#include "combiner/combine_manager.h"
#include "core/level_manager.h"
#include "endless_level.h"
#include "items/item.h"
#include "level/field_board.h"

namespace {

using Brisvale::Headless::HeadlessGame;
using Brisvale::Scripts::System::Combiner::CombineManager;

void Scan(benchmark::State& state, bool withRuns) {
    HeadlessGame game;
    Brisvale::Bench::OpenEndlessLevel(game, static_cast<int>(state.range(0)));
    Brisvale::Scripts::Level::FieldBoard* field = game.Field();
    if (!field) {
        state.SkipWithError("the level did not start");
        return;
    }
    if (withRuns) {
        for (int col = 0; col < 4; ++col) field->GetSquare(col, 8)->GetItem()->SetColor(4);
        for (auto [col, row] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}})
            field->GetSquare(col, row)->GetItem()->SetColor(3);
    }
    CombineManager& manager = Brisvale::Scripts::Core::LevelManager::THIS->CombineManager();
    CombineManager::Combines all;
    manager.GetCombines(field, all);
    const long before = Brisvale::Bench::allocations.load();
    for (auto _ : state) {
        CombineManager::Combines found = manager.GetCombines(field, all);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["allocs/scan"] = double(Brisvale::Bench::allocations.load() - before) /
                                    double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void StillBoardScan(benchmark::State& state) {
    Scan(state, false);
}
void BoardWithRunsScan(benchmark::State& state) {
    Scan(state, true);
}

BENCHMARK(StillBoardScan)
    ->DenseRange(1, 4)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardWithRunsScan)
    ->Arg(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
