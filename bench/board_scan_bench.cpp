// The board scan (CombineManager::GetCombines) of a full 9 x 9 field with 5 colours: a still board, and
// one holding a run and a crossing; counts heap allocations per scan, which a still board should not make.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "combiner/combine_manager.h"
#include "still_board.h"

namespace {

using Brisvale::Bench::StillBoard;

void Scan(benchmark::State& state, bool withRuns) {
    StillBoard board(static_cast<int>(state.range(0)));
    if (withRuns) {
        board.WithoutMoves();
        // A row of four on the bottom, an L in the top corner.
        auto* field = board.Field();
        for (int col = 0; col < 4; ++col) field->GetSquare(col, 8)->GetItem()->SetColor(4);
        for (auto [col, row] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}})
            field->GetSquare(col, row)->GetItem()->SetColor(3);
    }
    auto& manager = board.Level().CombineManager();
    Brisvale::Scripts::System::Combiner::CombineManager::Combines all;
    manager.GetCombines(board.Field(), all);
    const long before = Brisvale::Bench::allocations.load();
    for (auto _ : state) {
        auto found = manager.GetCombines(board.Field(), all);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["allocs/scan"] =
        double(Brisvale::Bench::allocations.load() - before) / double(std::max<long>(1, state.iterations()));
}

void StillBoardScan(benchmark::State& state) {
    Scan(state, false);
}
void BoardWithRunsScan(benchmark::State& state) {
    Scan(state, true);
}

BENCHMARK(StillBoardScan)->Arg(1)->Arg(2)->Arg(3)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardWithRunsScan)->Arg(1)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
