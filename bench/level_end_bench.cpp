// A whole won level's end on a 9x9 board with 5 colours: from the release of the winning swap, with
// 10 moves left, through the leftover bonus's trails, the detonation of the specials they make and the
// banners, to the win window; headless, in CPU time. Budget: 30 ms.
#include <optional>

#include <benchmark/benchmark.h>

#include "core/game_state.h"
#include "headless/headless_game.h"
#include "long_lived_game.h"
#include "platform/debug_log.h"

namespace {

using Brisvale::Headless::HeadlessGame;
using Brisvale::Headless::Move;
using Brisvale::Scripts::Core::GameState;

// The first match reaches the one-star score that is the target; 11 moves leave 10 for the bonus.
constexpr const char* WonLevel = R"({"version": 1, "limitType": "MOVES", "limit": 11,
    "colorLimit": 5, "stars": [10, 100000000, 200000000], "target": "Stars",
    "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
    "fields": [{"maxRows": 9, "maxCols": 9, "blocks": ["o o o o o o o o o", "o o o o o o o o o",
    "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o",
    "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o"]}]})";
constexpr int Levels = 21;
// Game time allowed from the swap to the win window, in 1/60 s frames.
constexpr int MaxFrames = 60 * 120;

void BM_WonLevelEnd(benchmark::State& state) {
    Brisvale::Platform::Debug::SetQuiet(true);
    static HeadlessGame& game = Brisvale::Bench::LongLivedGame();
    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Move> move;
        while (!move) {
            if (!game.OpenLevelJson(WonLevel, ++seed)) {
                state.SkipWithError("the level does not come to rest");
                return;
            }
            move = game.SearchMove();
        }
        game.Press(move->col1, move->row1);
        game.DragTo(move->col2, move->row2);
        state.ResumeTiming();
        game.Release(move->col2, move->row2);
        if (!game.driver().RunUntil([&] { return game.State() == GameState::Win; }, MaxFrames))
            state.SkipWithError("the won level did not reach its win window");
    }
}

}  // namespace

BENCHMARK(BM_WonLevelEnd)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(Levels)
    ->ReportAggregatesOnly(true);
