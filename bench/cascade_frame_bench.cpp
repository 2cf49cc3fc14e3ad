// One headless frame on a 9x9 board: while a cascade runs (the bottom three rows are destroyed at once, and
// every frame until the board is still is measured), and idle (a still board, nothing moving). Each
// repetition is one frame of the same game, so the median is that of single frames. Budgets: median at
// most 5 us during a cascade, 2 us idle.
//
// A frame is timed by the steady clock around it alone (30 ns a reading): the library's own pause and
// resume, or a CPU-time clock, cost 1.4 to 3.3 us per frame on this kind of machine, which would be most of
// what is measured. The median leaves out the frames a busy machine interrupts.
#include <chrono>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "blocks/square.h"
#include "endless_level.h"
#include "items/item.h"
#include "level/field_board.h"
#include "long_lived_game.h"

namespace {

using Brisvale::Headless::HeadlessGame;

constexpr int Seed = 11;
constexpr int Frames = 2001;
constexpr int Rows = 9, Cols = 9, DestroyedRows = 3;

bool StartCascade(HeadlessGame& game) {
    const auto* board = game.Field();
    if (!board) return false;
    for (int row = Rows - DestroyedRows; row < Rows; ++row)
        for (int col = 0; col < Cols; ++col)
            if (auto* cell = board->GetSquare(col, row))
                if (auto* piece = cell->GetItem()) piece->DestroyItem();
    return true;
}

// Times one frame, and counts its heap allocations.
void TimedFrame(benchmark::State& state, HeadlessGame& game) {
    const long before = Brisvale::Bench::allocations.load();
    const auto start = std::chrono::steady_clock::now();
    game.driver().RunFrame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters["allocs"] = double(Brisvale::Bench::allocations.load() - before);
}

void BM_CascadeFrame(benchmark::State& state) {
    static HeadlessGame& game = Brisvale::Bench::LongLivedGame();
    static bool opened = Brisvale::Bench::OpenEndlessLevel(game, Seed);
    if (!opened) {
        state.SkipWithError("the level does not come to rest");
        return;
    }
    for (auto _ : state) {
        if (game.IsStill() && !StartCascade(game)) {
            state.SkipWithError("the level does not come to rest");
            return;
        }
        TimedFrame(state, game);
    }
}

void BM_IdleFrame(benchmark::State& state) {
    static HeadlessGame& game = Brisvale::Bench::LongLivedGame();
    static bool opened = Brisvale::Bench::OpenEndlessLevel(game, Seed);
    if (!opened) {
        state.SkipWithError("the level does not come to rest");
        return;
    }
    for (auto _ : state) TimedFrame(state, game);
}

}  // namespace

BENCHMARK(BM_CascadeFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(Frames)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_IdleFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(Frames)
    ->ReportAggregatesOnly(true);
