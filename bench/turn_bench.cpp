// One whole turn on a 9x9 board with 5 colours: from the release of a valid swap to a still board,
// headless, in CPU time (the game time the turn takes is not counted). Each repetition is one turn of
// the same game, so the median is that of single turns. Budget: median at most 2 ms.
#include <optional>

#include <benchmark/benchmark.h>

#include "endless_level.h"
#include "long_lived_game.h"

namespace {

using Brisvale::Headless::HeadlessGame;
using Brisvale::Headless::Move;

constexpr int Seed = 7;
constexpr int Turns = 201;

void BM_WholeTurn(benchmark::State& state) {
    static HeadlessGame& game = Brisvale::Bench::LongLivedGame();
    static int seed = Seed;
    static bool opened = Brisvale::Bench::OpenEndlessLevel(game, seed);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Move> move = opened ? game.SearchMove() : std::nullopt;
        // A board the move search finds nothing on is opened again, with the next seed.
        while (!move) {
            if (!game.OpenLevel(1, ++seed)) {
                state.SkipWithError("the level does not come to rest");
                return;
            }
            move = game.SearchMove();
        }
        game.Press(move->col1, move->row1);
        game.DragTo(move->col2, move->row2);
        state.ResumeTiming();
        game.Release(move->col2, move->row2);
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
