// One whole turn on a 9x9 board with 5 colours: from the release of a valid swap to a still board,
// headless, in CPU time (the game time the turn takes is not counted). Each repetition is one turn of
// the same game, so the median is that of single turns. Budget: median at most 2 ms.
#include "board_bench_game.h"

#include <benchmark/benchmark.h>

namespace {

using Brisvale::Bench::BoardBenchGame;

constexpr int Seed = 7;
constexpr int Turns = 201;

void BM_WholeTurn(benchmark::State& state) {
    static BoardBenchGame game(Seed);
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
        if (!game.RunUntilStill()) state.SkipWithError("a turn did not come to rest");
    }
}

}  // namespace

BENCHMARK(BM_WholeTurn)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(Turns)
    ->ReportAggregatesOnly(true);
