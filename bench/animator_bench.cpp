// Cost of one headless frame of 81 piece animators: all resting in their looping idle (the still board:
// it should cost what a frame without animators costs), a row landing every few frames (each landed piece
// plays a short clip and goes back to idle), and 81 looping clips with events (a clip that never rests).
// Also counts heap allocations per steady frame: none but those of dispatching an event, which lists the
// object's components.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "platform/animation_event_receiver.h"
#include "platform/animator.h"
#include "platform/animator_controller.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"

using namespace Brisvale::Platform;

namespace {

constexpr int Columns = 9;
constexpr int Rows = 9;
constexpr int LandEveryFrames = 4;

// As the pieces' own: a looping idle, a landing clip that goes back to idle when it ends, and a looping
// clip with two events a pass.
std::shared_ptr<const AnimatorController> Controller() {
    AnimatorController::Description d;
    d.name = "bench piece";
    d.parameters = {{"stop", AnimatorController::ParameterType::Trigger},
                    {"glow", AnimatorController::ParameterType::Bool}};
    d.states = {{"idle", {"idle", 1, true, {}}, 1, ""},
                {"stop", {"stop", 0.2f, false, {}}, 1, ""},
                {"glow", {"glow", 0.5f, true, {{0.1f, "Flash"}, {0.4f, "Fade"}}}, 1, ""}};
    d.transitions = {{std::string(AnimatorController::kAnyState), "stop", {{"stop"}}},
                     {"stop", "idle", {}, true, 1},
                     {"idle", "glow", {{"glow", true}}}};
    return AnimatorController::Create(std::move(d), "the animator benchmark");
}

class EventSink : public Component, public AnimationEventReceiver {
public:
    bool OnAnimationEvent(std::string_view) override { return true; }
};

class Board {
public:
    explicit Board(bool glowing) {
        const auto controller = Controller();
        for (int i = 0; i < Columns * Rows; ++i) {
            GameObject* piece = GameObject::Create("piece " + std::to_string(i));
            piece->AddComponent<EventSink>();
            Animator* animator = piece->AddComponent<Animator>();
            animator->SetController(controller);
            animator->SetBool("glow", glowing);
            animators.push_back(animator);
        }
        driver.RunFrames(120);
    }

    void LandRow(int row) {
        for (int column = 0; column < Columns; ++column)
            animators[size_t(row * Columns + column)]->SetTrigger("stop");
    }

    HeadlessDriver driver;
    std::vector<Animator*> animators;
};

void Frames(benchmark::State& state, bool glowing, bool landing) {
    Board board(glowing);
    const long before = Brisvale::Bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        if (landing && frames % LandEveryFrames == 0) board.LandRow(int(frames / LandEveryFrames % Rows));
        board.driver.RunFrame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        double(Brisvale::Bench::allocations.load() - before) / double(frames ? frames : 1);
}

void Steady(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

void BM_EmptyFrame(benchmark::State& state) {
    HeadlessDriver driver;
    driver.RunFrames(120);
    for (auto _ : state) driver.RunFrame();
}
void BM_RestingAnimatorsFrame(benchmark::State& state) {
    Frames(state, false, false);
}
void BM_LandingRowsFrame(benchmark::State& state) {
    Frames(state, false, true);
}
void BM_LoopingClipsWithEventsFrame(benchmark::State& state) {
    Frames(state, true, false);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Apply(Steady);
BENCHMARK(BM_RestingAnimatorsFrame)->Apply(Steady);
BENCHMARK(BM_LandingRowsFrame)->Apply(Steady);
BENCHMARK(BM_LoopingClipsWithEventsFrame)->Apply(Steady);
