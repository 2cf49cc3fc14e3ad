// The special pieces' looks in a steady state: a still 9 x 9 board with nine packages wobbling in their
// idle animation, and a marmalade flier's trail following a flier in flight. Time of one headless frame
// and heap allocations per frame: none from the looks; on the board, the move search's hint cycle makes
// a burst about every two seconds, whatever pieces the board holds.
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "endless_level.h"
#include "items/star_trail.h"
#include "long_lived_game.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

using Brisvale::Headless::HeadlessGame;

constexpr int Seed = 5;

void CountAllocations(benchmark::State& state, long before, long frames) {
    state.counters["allocs/frame"] =
        double(Brisvale::Bench::allocations.load() - before) / double(frames ? frames : 1);
}

void BM_PackagesIdleFrame(benchmark::State& state) {
    static HeadlessGame& game = Brisvale::Bench::LongLivedGame();
    static const bool opened = [] {
        Brisvale::Platform::Debug::SetQuiet(true);
        const std::string packages = "_ P0 _ _ P1 _ _ P2 _";
        const std::vector<std::string> rows = {packages, "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _",
                                               packages, "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _",
                                               packages, "_ _ _ _ _ _ _ _ _", "_ _ _ _ _ _ _ _ _"};
        return game.OpenLevelJson(Brisvale::Bench::EndlessLevelWithItems(rows), Seed) && game.RunUntilStill();
    }();
    if (!opened) {
        state.SkipWithError("the level does not come to rest");
        return;
    }
    game.RunFrames(60);
    const long before = Brisvale::Bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        game.driver().RunFrame();
        ++frames;
    }
    CountAllocations(state, before, frames);
}

// A flier circling over the board with its trail on.
void BM_FlierTrailFrame(benchmark::State& state) {
    using namespace Brisvale::Platform;
    HeadlessDriver driver;
    GameObject* flier = GameObject::Create("Fly");
    auto* trail = GameObject::Create("Trail")->AddComponent<Brisvale::Scripts::Items::StarTrail>();
    trail->Build(flier->transform());
    trail->SetOn(true);
    auto move = [&] {
        const float t = Time::time();
        flier->transform().SetPosition({3 * std::cos(4 * t), 3 * std::sin(4 * t), 0});
    };
    for (int frame = 0; frame < 60; ++frame) {
        move();
        driver.RunFrame();
    }
    const long before = Brisvale::Bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        move();
        driver.RunFrame();
        ++frames;
    }
    CountAllocations(state, before, frames);
}

}  // namespace

BENCHMARK(BM_PackagesIdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FlierTrailFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
