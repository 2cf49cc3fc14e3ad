// The five-second pickup some pieces carry in time-limited levels.
#include "items/plus_five_bonus.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/level_manager.h"
#include "level/level_data.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace Brisvale::Scripts::Items {

namespace {
constexpr float CollectSeconds = 1;
constexpr float CollectGrowth = 1;  // the pickup swells by this share of its size while it is collected
}  // namespace

void PlusFiveBonus::Destroy() {
    transform().SetParent(nullptr);
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
    StartCoroutine(CollectCor());
    if (Core::LevelManager::GetGameStatus() == Core::GameState::Playing && Level::LevelData::THIS)
        Level::LevelData::THIS->limit += bonusSeconds;
}

Platform::Routine PlusFiveBonus::CollectCor() {
    const Platform::Vector3 scale = transform().localScale();
    const float start = Platform::Time::time();
    float elapsed = 0;
    while (elapsed < CollectSeconds) {
        co_await Platform::NextFrame{};
        elapsed = std::min(Platform::Time::time() - start, CollectSeconds);
        transform().SetLocalScale(scale * (1 + CollectGrowth * elapsed / CollectSeconds));
    }
    Platform::Object::Destroy(gameObject());
}

}  // namespace Brisvale::Scripts::Items
