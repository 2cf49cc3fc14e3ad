// One whole move search (AI::FindPossibleCombine) on a full 9 x 9 field with 5 colours: still boards as
// play leaves them, and a board without any move, where every neighbouring swap is tried.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "items/ai.h"
#include "still_board.h"

namespace {

using Brisvale::Bench::StillBoard;
using Brisvale::Scripts::Items::AI;

void Search(benchmark::State& state, bool withoutMoves) {
    StillBoard board(static_cast<int>(state.range(0)));
    if (withoutMoves) board.WithoutMoves();
    AI& search = *AI::THIS;
    if (search.FindPossibleCombine() == withoutMoves) state.SkipWithError("the board is not what it should be");
    const long before = Brisvale::Bench::allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(search.FindPossibleCombine());
    state.counters["allocs/search"] =
        double(Brisvale::Bench::allocations.load() - before) / double(std::max<long>(1, state.iterations()));
}

void StillBoardSearch(benchmark::State& state) {
    Search(state, false);
}
void NoMoveBoardSearch(benchmark::State& state) {
    Search(state, true);
}

BENCHMARK(StillBoardSearch)
    ->DenseRange(1, 6)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(NoMoveBoardSearch)->Arg(1)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
