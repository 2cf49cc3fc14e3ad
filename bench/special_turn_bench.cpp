// The busiest turns specials make on a full 9 x 9 board with 5 colours: two multicolours swapped (the
// whole board swept, then refilled) and a match that sets off a chain of five specials. Headless CPU time
// from the release of the swap to a still board, each repetition on a freshly dealt board. Budget: at
// most 5 ms.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "endless_level.h"
#include "headless/headless_game.h"

namespace {

using Brisvale::Headless::HeadlessGame;
using Brisvale::Headless::Move;

struct Placed {
    int col, row;
    const char* token;
};

// Colour (column + 2 row) mod 5 holds no run; `placed` overrides cells.
std::string SpecialsLevel(const std::vector<Placed>& placed) {
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) {
            std::string token = std::to_string((c + 2 * r) % 5);
            for (const Placed& piece : placed)
                if (piece.col == c && piece.row == r) token = piece.token;
            row += (c ? " " : "") + token;
        }
        rows.push_back(row);
    }
    return Brisvale::Bench::EndlessLevelWithItems(rows);
}

void Turn(benchmark::State& state, const std::string& level, Move move) {
    Brisvale::Platform::Debug::SetQuiet(true);
    HeadlessGame game;
    int seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (!game.OpenLevelJson(level, ++seed) || !game.Press(move.col1, move.row1) ||
            !game.DragTo(move.col2, move.row2)) {
            state.SkipWithError("the board did not open as it should");
            return;
        }
        state.ResumeTiming();
        game.Release(move.col2, move.row2);
        if (!game.RunUntilStill()) state.SkipWithError("the turn did not come to rest");
    }
}

void DoubleMulticolorTurn(benchmark::State& state) {
    Turn(state, SpecialsLevel({{4, 4, "M"}, {4, 5, "M"}}), {4, 4, 4, 5});
}

// Three 1s down column 4 through the horizontal striped piece on (4,0), whose row holds two packages and
// two vertical striped pieces.
void ChainOfFiveSpecialsTurn(benchmark::State& state) {
    Turn(state,
         SpecialsLevel({{4, 0, "H1"}, {5, 2, "1"}, {0, 0, "P0"}, {2, 0, "V2"}, {6, 0, "P1"}, {8, 0, "V3"}}),
         {5, 2, 4, 2});
}

}  // namespace

BENCHMARK(DoubleMulticolorTurn)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(31)
    ->ReportAggregatesOnly(true);
BENCHMARK(ChainOfFiveSpecialsTurn)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(31)
    ->ReportAggregatesOnly(true);
