// One whole move search (AI::FindPossibleCombine) on a full 9 x 9 field with 5 colours: still boards as
// play leaves them, and a board without any move, where every neighbouring swap is considered too.
// Budget: median at most 10 us on still boards, also with five specials on them.
#include <algorithm>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "blocks/square.h"
#include "endless_level.h"
#include "items/ai.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/field_data.h"

namespace {

using Brisvale::Headless::HeadlessGame;
using Brisvale::Scripts::Items::AI;

// Colour (column + 2 row) mod 5 holds each colour once per row and once per column: no run can be made.
void RemoveEveryMove(Brisvale::Scripts::Level::FieldBoard& field) {
    for (int row = 0; row < field.fieldData->maxRows; ++row)
        for (int col = 0; col < field.fieldData->maxCols; ++col)
            if (auto* piece = field.GetSquare(col, row)->GetItem()) piece->SetColor((col + 2 * row) % 5);
}

void Search(benchmark::State& state, bool withoutMoves) {
    HeadlessGame game;
    Brisvale::Bench::OpenEndlessLevel(game, static_cast<int>(state.range(0)));
    if (!game.Field() || !AI::THIS) {
        state.SkipWithError("the level did not start");
        return;
    }
    if (withoutMoves) RemoveEveryMove(*game.Field());
    AI& search = *AI::THIS;
    if (search.FindPossibleCombine() == withoutMoves) {
        state.SkipWithError("the board is not what it should be");
        return;
    }
    const long before = Brisvale::Bench::allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(search.FindPossibleCombine());
    state.counters["allocs/search"] = double(Brisvale::Bench::allocations.load() - before) /
                                      double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// Five specials dealt among random pieces: the special pair pattern is tried on each.
void FiveSpecialsBoardSearch(benchmark::State& state) {
    HeadlessGame game;
    Brisvale::Platform::Debug::SetQuiet(true);
    const std::string level = Brisvale::Bench::EndlessLevelWithItems(
        {"_ _ _ _ _ _ _ _ _", "_ V _ _ _ _ _ _ _", "_ _ _ _ _ _ P _ _", "_ _ _ _ _ _ _ _ _",
         "_ _ _ _ M _ _ _ _", "_ _ _ _ _ _ _ _ _", "_ _ H _ _ _ _ _ _", "_ _ _ _ _ _ _ R _",
         "_ _ _ _ _ _ _ _ _"});
    if (!game.OpenLevelJson(level, static_cast<int>(state.range(0))) || !AI::THIS) {
        state.SkipWithError("the level did not start");
        return;
    }
    AI& search = *AI::THIS;
    for (auto _ : state) benchmark::DoNotOptimize(search.FindPossibleCombine());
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
BENCHMARK(FiveSpecialsBoardSearch)
    ->DenseRange(1, 6)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(NoMoveBoardSearch)
    ->Arg(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
