// Cost of one headless frame: 100 active objects, each with an Update and a running routine (and, in the
// second case, 50 endless tweens; in the third, pop-ups that start a move, a sequence of two scales and a
// delayed call every few frames, as scores do); also counts heap allocations per steady frame, which should
// be none.
#include <string>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "platform/awaitables.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/tween.h"

using namespace Brisvale::Platform;

namespace {

constexpr int ObjectCount = 100;
constexpr int TweenCount = 50;
constexpr int PopUpCount = 10;
constexpr int PopUpEveryFrames = 6;
constexpr float PopUpSeconds = 0.5f;

class Spinner : public Component {
protected:
    void Update() override {
        angle += 90 * Time::deltaTime();
        transform().SetLocalEulerAngles({0, 0, angle});
    }

private:
    float angle = 0;
};

// Starts a score-like pop-up of its object every few frames, so that some end while others start.
class PopUp : public Component {
protected:
    void Update() override {
        if (++frames % PopUpEveryFrames != 0) return;
        home = transform().position();
        Tween::Move(transform(), home + Vector3(0, 1, 0), PopUpSeconds).SetEase(Ease::InOutCubic);
        Tween::Sequence()
            .Append(Tween::Scale(transform(), 1.3f, 0.3f * PopUpSeconds).SetEase(Ease::InBack))
            .Append(Tween::Scale(transform(), 0.5f, 0.7f * PopUpSeconds).SetEase(Ease::InBack));
        // A capture small enough for the callback's own storage.
        Tween::DelayedCall(PopUpSeconds, [this] { transform().SetPosition(home); }).SetTarget(gameObject());
    }

private:
    int frames = 0;
    Vector3 home;
};

Routine Pulse(Transform& transform, bool bySeconds) {
    for (int beat = 0;; ++beat) {
        if (bySeconds)
            co_await WaitForSeconds(0.1f);
        else
            co_await NextFrame{};
        transform.SetLocalScale(beat % 2 ? Vector3::one() : Vector3(1.1f, 1.1f, 1));
    }
}

class Scene {
public:
    explicit Scene(int tweens, int popUps = 0) {
        for (int i = 0; i < ObjectCount; ++i) {
            GameObject* object = GameObject::Create("piece " + std::to_string(i));
            object->transform().SetPosition({float(i % 10), float(i / 10), 0});
            auto* spinner = object->AddComponent<Spinner>();
            spinner->StartCoroutine(Pulse(object->transform(), i % 2 == 0));
            if (i < tweens)
                Tween::Move(object->transform(), {float(i % 10), float(i / 10) + 1, 0}, 0.5f)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetEase(Ease::InOutSine);
            if (i < popUps) object->AddComponent<PopUp>();
        }
        // Past the first frames, where Start runs and pools fill.
        driver.RunFrames(120);
    }

    HeadlessDriver driver;
};

void Frame(benchmark::State& state, int tweens, int popUps = 0) {
    Scene scene(tweens, popUps);
    const long before = Brisvale::Bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        scene.driver.RunFrame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        double(Brisvale::Bench::allocations.load() - before) / double(frames ? frames : 1);
}

void BM_HeadlessFrame(benchmark::State& state) {
    Frame(state, 0);
}
void BM_HeadlessFrameWithTweens(benchmark::State& state) {
    Frame(state, TweenCount);
}
void BM_HeadlessFrameStartingPopUps(benchmark::State& state) {
    Frame(state, 0, PopUpCount);
}

}  // namespace

BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_HeadlessFrameWithTweens)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HeadlessFrameStartingPopUps)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
