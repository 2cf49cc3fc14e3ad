// One whole turn on a 9x9 board with 5 colours: from the release of a valid swap to a still board,
// headless, in CPU time (the game time the turn takes is not counted). Budget: median at most 2 ms.
#include "board_bench_game.h"

#include <benchmark/benchmark.h>

namespace {

using Brisvale::Bench::BoardBenchGame;

constexpr int Seed = 7;

void BM_WholeTurn(benchmark::State& state) {
    BoardBenchGame game(Seed);
    long settled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BoardBenchGame::Move move;
        // A board the move search finds nothing on is opened again.
        while (!game.Hint(move))
            if (!game.Open()) {
                state.SkipWithError("the level does not come to rest");
                return;
            }
        game.Drag(move);
        game.Release(move);
        state.ResumeTiming();
        settled += game.driver.RunUntil([&game] { return game.Still(); },
                                       BoardBenchGame::MaxStillSeconds * BoardBenchGame::FramesPerSecond)
                      ? 1
                      : 0;
    }
    // 1 when every measured turn came to rest.
    state.counters["settled"] = benchmark::Counter(double(settled), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Repetitions(9)->ReportAggregatesOnly(true);
