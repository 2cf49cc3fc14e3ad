// One headless frame while a cascade runs on a 9x9 board: the bottom three rows are destroyed at once,
// and every frame until the board is still is measured. Budget: median at most 0.2 ms.
#include "allocation_counter.h"
#include "board_bench_game.h"
#include "items/item.h"

#include <benchmark/benchmark.h>

namespace {

using Brisvale::Bench::BoardBenchGame;

constexpr int Seed = 11;
constexpr int Rows = 9, Cols = 9, DestroyedRows = 3;

bool StartCascade(BoardBenchGame& game) {
    if (!game.Still() && !game.RunUntilStill() && !game.Open()) return false;
    const auto* board = game.Field();
    if (!board) return false;
    for (int row = Rows - DestroyedRows; row < Rows; ++row)
        for (int col = 0; col < Cols; ++col)
            if (auto* cell = board->GetSquare(col, row))
                if (auto* piece = cell->GetItem()) piece->DestroyItem();
    return true;
}

void BM_CascadeFrame(benchmark::State& state) {
    BoardBenchGame game(Seed);
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (game.Still() && !StartCascade(game)) {
            state.SkipWithError("the level does not come to rest");
            return;
        }
        state.ResumeTiming();
        const long before = Brisvale::Bench::allocations.load();
        game.driver.RunFrame();
        allocations += Brisvale::Bench::allocations.load() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocations) / double(frames ? frames : 1);
}

}  // namespace

BENCHMARK(BM_CascadeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Repetitions(9)->ReportAggregatesOnly(true);
