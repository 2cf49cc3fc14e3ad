// The lookups a frame makes on the still 9x9 endless board: a component found on each piece's object (a
// piece, a class it is not, an interface), a scene-wide query, and the rest check that the runner and
// the watchdog ask every frame. Each iteration asks for every piece; budgets: at most 20 ns a lookup and
// 2 us a rest check.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "endless_level.h"
#include "items/i_colorable_component.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

namespace {

using Brisvale::Headless::HeadlessGame;
using Brisvale::Platform::GameObject;
using Brisvale::Scripts::Items::IColorableComponent;
using Brisvale::Scripts::Items::Item;
using Brisvale::Scripts::Level::FieldBoard;

// Runs `ask` on every piece's object of the opened board once per iteration.
template <class Ask>
void OnEveryPiece(benchmark::State& state, Ask ask) {
    HeadlessGame game;
    if (!Brisvale::Bench::OpenEndlessLevel(game, 1) || !game.Field()) {
        state.SkipWithError("the level did not start");
        return;
    }
    std::vector<GameObject*> pieces;
    for (const auto& cell : game.Field()->squaresArray)
        if (Item* piece = cell ? cell->GetItem() : nullptr) pieces.push_back(piece->gameObject());
    for (auto _ : state)
        for (GameObject* piece : pieces) benchmark::DoNotOptimize(ask(*piece));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pieces.size()));
}

void GetComponentOfThePiece(benchmark::State& state) {
    OnEveryPiece(state, [](GameObject& piece) { return piece.GetComponent<Item>(); });
}
void GetComponentOfAClassNotThere(benchmark::State& state) {
    OnEveryPiece(state, [](GameObject& piece) { return piece.GetComponent<FieldBoard>(); });
}
void GetComponentByInterface(benchmark::State& state) {
    OnEveryPiece(state,
                 [](GameObject& piece) { return piece.GetComponentInChildren<IColorableComponent>(); });
}
void GetComponentsInChildren(benchmark::State& state) {
    OnEveryPiece(state, [](GameObject& piece) {
        return piece.GetComponentsInChildren<Brisvale::Platform::SpriteRenderer>().size();
    });
}

void FindObjectsOfTheBoard(benchmark::State& state) {
    HeadlessGame game;
    if (!Brisvale::Bench::OpenEndlessLevel(game, 1)) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::FindObjectsOfType<FieldBoard>(true).size());
}

void BoardAtRest(benchmark::State& state) {
    HeadlessGame game;
    const bool opened = Brisvale::Bench::OpenEndlessLevel(game, 1);
    const auto* level = Brisvale::Scripts::Core::LevelManager::THIS.get();
    if (!opened || !level || !level->IsBoardAtRest()) {
        state.SkipWithError("the level did not come to rest");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(level->IsBoardAtRest());
}

BENCHMARK(GetComponentOfThePiece)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetComponentOfAClassNotThere)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(GetComponentByInterface)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetComponentsInChildren)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindObjectsOfTheBoard)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardAtRest)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
