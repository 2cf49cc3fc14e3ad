// The sub-level markers: one per field of the level, the current one lit, the last one pulsing.
#include "gui/level_step.h"

#include "core/level_manager.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/tween.h"

namespace Brisvale::Scripts::GUI {

using Core::LevelManager;

namespace {

constexpr float WaitStep = 0.5f;
constexpr float FollowStep = 1;
constexpr float PulseScale = 1.2f;
constexpr float PulseSeconds = 1;

}  // namespace

void LevelStep::OnEnable() {
    StartCoroutine(Follow());
}

// Polls every half second until the level controller exists and reports at least one sub-level,
// then sets up the markers once and follows the progress once a second.
Platform::Routine LevelStep::Follow() {
    while (!LevelManager::THIS || LevelManager::THIS->GetLastSubLevel() < 1)
        co_await Platform::WaitForSeconds(WaitStep);
    const int fields = LevelManager::THIS->GetLastSubLevel();
    for (size_t i = 0; i < LevelSteps.size(); ++i) {
        // With 3 fields and 5 markers, indices 0 to 2 are shown and 3 and 4 hidden.
        if (LevelSteps[i]) LevelSteps[i]->SetActive(static_cast<int>(i) <= fields - 1);
        if (i < CurrentLevelSteps.size() && CurrentLevelSteps[i]) CurrentLevelSteps[i]->SetActive(false);
    }
    while (LevelManager::THIS && LevelManager::THIS->gameStatus() != Core::GameState::GameOver) {
        const int current = LevelManager::THIS->CurrentSubLevel();
        // Sub-levels count from 1 and the markers from 0; a current value of 0 also gives the
        // first marker.
        const size_t index = static_cast<size_t>(std::max(0, current - 1));
        if (index < CurrentLevelSteps.size() && CurrentLevelSteps[index])
            CurrentLevelSteps[index]->SetActive(true);
        // On the last field the pulse loops without end, and the routine returns so that the next
        // round doesn't start a second one.
        if (current >= fields) {
            if (index < LevelSteps.size() && LevelSteps[index])
                Platform::Tween::Scale(*LevelSteps[index], PulseScale, PulseSeconds)
                    .SetLoops(-1, Platform::LoopType::Yoyo);
            co_return;
        }
        co_await Platform::WaitForSeconds(FollowStep);
    }
}

}  // namespace Brisvale::Scripts::GUI
