// Cost of one headless frame: 100 active objects, each with an Update and a running routine (and, in the
// second case, 50 endless tweens); also counts heap allocations per steady frame, which should be none.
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

class Spinner : public Component {
protected:
    void Update() override {
        angle += 90 * Time::deltaTime();
        transform().SetLocalEulerAngles({0, 0, angle});
    }

private:
    float angle = 0;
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
    explicit Scene(int tweens) {
        for (int i = 0; i < ObjectCount; ++i) {
            GameObject* object = GameObject::Create("piece " + std::to_string(i));
            object->transform().SetPosition({float(i % 10), float(i / 10), 0});
            auto* spinner = object->AddComponent<Spinner>();
            spinner->StartCoroutine(Pulse(object->transform(), i % 2 == 0));
            if (i < tweens)
                Tween::Move(object->transform(), {float(i % 10), float(i / 10) + 1, 0}, 0.5f)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetEase(Ease::InOutSine);
        }
        // Past the first frames, where Start runs and pools fill.
        driver.RunFrames(120);
    }

    HeadlessDriver driver;
};

void Frame(benchmark::State& state, int tweens) {
    Scene scene(tweens);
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

}  // namespace

BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_HeadlessFrameWithTweens)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
