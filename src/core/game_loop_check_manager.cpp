// The watchdog of blocked input. It counts how long one block lasts: checks that see input free, or
// blocked again by a newer block, start the count again, and so does a release, so a game of many quick
// turns never reaches the limit and a release never frees input in the middle of a later swap.
#include "core/game_loop_check_manager.h"

#include "core/level_manager.h"
#include "items/item.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/static_resets.h"

namespace Brisvale::Scripts::Core {

namespace {
constexpr int BlockedChecksTolerated = 10;
constexpr float CheckPeriod = 1;  // seconds
}  // namespace

void GameLoopCheckManager::Awake() {
    if (Instance && Instance.get() != this) {
        Platform::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    Platform::Object::DontDestroyOnLoad(gameObject());
}

void GameLoopCheckManager::OnEnable() {
    if (Instance.get() != this) return;
    StartCoroutine(CheckLoop());
    levelStart = LevelManager::OnEnterGame.Subscribe([this] { Restart(); });
}

void GameLoopCheckManager::OnDisable() {
    levelStart = {};
}

void GameLoopCheckManager::Restart() {
    counter = 0;
    watchedBlock = -1;
    StopAllCoroutines();
    if (gameObject()->activeInHierarchy()) StartCoroutine(CheckLoop());
}

bool GameLoopCheckManager::MayReleaseAtNextCheck() const {
    return counter >= BlockedChecksTolerated;
}

Platform::Routine GameLoopCheckManager::CheckLoop() {
    while (true) {
        co_await Platform::WaitForSeconds(CheckPeriod);
        Check();
    }
}

void GameLoopCheckManager::Check() {
    LevelManager* levelManager = LevelManager::THIS.get();
    if (!levelManager) return;
    const GameState state = levelManager->gameStatus();
    if (state != GameState::Playing && state != GameState::PreWinAnimations && state != GameState::Win)
        return;
    if (levelManager->DragBlocked()) {
        if (levelManager->DragBlockID() != watchedBlock) {
            watchedBlock = levelManager->DragBlockID();
            counter = 0;
        }
        if (++counter > BlockedChecksTolerated) {
            Platform::Debug::LogWarning("GameLoopCheckManager: the watchdog released input blocked for " +
                                        std::to_string(counter) + " s");
            counter = 0;
            levelManager->SetDragBlocked(false);
        }
    } else if (Items::Item::usedItem) {
        Items::Item::usedItem = nullptr;
    } else {
        counter = 0;
    }
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("GameLoopCheckManager", [] { GameLoopCheckManager::Instance = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::Core
