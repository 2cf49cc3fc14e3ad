// Destroys queued bunches of pieces one by one, in arrival order.
#include "items/destroying_pipeline.h"

#include <memory>
#include <utility>

#include "blocks/square.h"
#include "items/item.h"
#include "level/level_data.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/static_resets.h"
#include "targets/target.h"

namespace Brisvale::Scripts::Items {

namespace {

// Waits a fresh instance of the wait kind, when one is given.
Platform::Routine Wait(Delays::WaitFactory make) {
    if (!make) co_return;
    std::unique_ptr<Platform::WaitCondition> wait = make();
    if (wait) co_await *wait;
}

}  // namespace

void DestroyingPipeline::DestroyItems(std::vector<Platform::Ref<Item>> items, Delays delays,
                                      std::function<void()> callback) {
    pipeline.push_back({std::move(items), std::move(callback), delays});
}

void DestroyingPipeline::Awake() {
    if (THIS && THIS.get() != this) {
        Platform::Object::Destroy(this);
        return;
    }
    THIS = this;
}

void DestroyingPipeline::OnEnable() {
    if (THIS.get() == this) StartCoroutine(Run());
}

void DestroyingPipeline::OnDestroy() {
    if (THIS.get() == this) THIS = nullptr;
}

Platform::Routine DestroyingPipeline::Run() {
    std::vector<Blocks::Square*> squares;
    while (true) {
        if (pipeline.empty()) {
            co_await Platform::WaitForFixedUpdate{};
            continue;
        }
        // The deque keeps the front bunch in place while bunches are queued behind it.
        DestroyBunch& bunch = pipeline.front();
        const auto& level = Level::LevelData::THIS;
        if (!bunch.items.empty() && level && level->targetObject) {
            squares.clear();
            for (const auto& item : bunch.items)
                if (item && item->square) squares.push_back(item->square.get());
            level->targetObject->CheckSquares(squares);
        }
        co_await Wait(bunch.delays.before);
        for (const auto& item : bunch.items) {
            co_await Wait(bunch.delays.beforeevery);
            if (item) item->DestroyItem(true, true, nullptr, false);
            co_await Wait(bunch.delays.afterevery);
        }
        co_await Wait(bunch.delays.after);
        std::function<void()> callback = std::move(bunch.callback);
        pipeline.pop_front();
        if (callback) callback();
    }
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("DestroyingPipeline", [] { DestroyingPipeline::THIS = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::Items
