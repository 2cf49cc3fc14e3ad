// The continue offer window: the panel it shows after a loss by moves or time, or by a time bomb,
// granting the continue and giving up.
#include "core/pre_failed.h"

#include "core/init_script.h"
#include "core/level_manager.h"
#include "core/preference_keys.h"
#include "items/item_time_bomb.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/animator.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/player_prefs.h"

namespace Brisvale::Scripts::Core {

namespace {

// Runs the window that offers a continue after a loss. SetFailed or SetBombFailed activates one of
// two panels, and Continue reads that choice back through IsFail, so the active panel doubles as
// the record of why the level was lost. Continue and Close both hand their change of game state to
// AnimAction, which holds it back until the failed clip has played out.
constexpr int BombContinueMoves = 5;
constexpr std::string_view FailedClip = "bannerFailed";

}  // namespace

void PreFailed::SetFailed() {
    if (objects[0]) objects[0]->SetActive(true);
    if (objects[1]) objects[1]->SetActive(false);
    const LevelManager* level = LevelManager::THIS.get();
    const bool timeLevel = level && level->levelData && level->levelData->limitType == Level::LIMIT::TIME;
    if (timeLevel && objects[0])
        if (auto* picture = objects[0]->GetComponentInChildren<Platform::Image>(true))
            picture->SetSprite(spriteTime);
    if (objects[0]) {
        // Both titles are set on each call, so a window reused after another kind of level does
        // not keep the earlier title.
        if (Platform::Transform* title = objects[0]->transform().Find("MovesTitle"))
            title->gameObject()->SetActive(!timeLevel);
        if (Platform::Transform* title = objects[0]->transform().Find("TimeTitle"))
            title->gameObject()->SetActive(timeLevel);
    }
}

void PreFailed::SetBombFailed() {
    if (objects[1]) objects[1]->SetActive(true);
    if (objects[0]) objects[0]->SetActive(false);
}

bool PreFailed::IsFail() const {
    return objects[0] && objects[0]->activeSelf();
}

void PreFailed::Continue() {
    LevelManager* level = LevelManager::THIS.get();
    if (!level || !level->levelData) {
        Platform::Debug::LogError("PreFailed: no level in play to continue");
        return;
    }
    // After a bomb loss the limit stays as it is; after a limit loss a moves level with 0 left
    // gets ExtraFailedMoves.
    if (IsFail())
        level->levelData->limit += level->levelData->limitType == Level::LIMIT::TIME
                                       ? level->ExtraFailedSecs
                                       : level->ExtraFailedMoves;
    // Runs for either panel, so bombs also gain moves when the level was lost by its limit.
    Items::itemTimeBomb::AddMovesToAll(BombContinueMoves);
    AnimAction([] {
        if (LevelManager::THIS) LevelManager::THIS->SetGameStatus(GameState::Playing);
    });
}

void PreFailed::Close() {
    if (InitScript::Instance) InitScript::Instance->_preFailCnt = 0;
    LevelManager* level = LevelManager::THIS.get();
    if (level && !Read(PreferenceKeys::MissionLevel).empty()) level->ReportResult(true);
    // A run-out bomb's explosion belongs to the bomb; the level is lost once the clip has ended.
    AnimAction([] {
        if (LevelManager::THIS) LevelManager::THIS->SetGameStatus(GameState::GameOver);
    });
}

// Without a LevelManager there is nothing to run the routine, and the callback is dropped.
void PreFailed::AnimAction(std::function<void()> callback) {
    float remaining = 0;
    if (auto* animator = GetComponent<Platform::Animator>(); animator && animator->IsInState(FailedClip)) {
        // WaitForGiveUp holds the clip at speed 0, so it must run again to reach its end. A clip
        // of 2 seconds standing at 1.25 gives a wait of 0.75.
        animator->SetSpeed(1);
        const auto clip = animator->GetCurrentStateInfo();
        remaining = std::max(0.0f, clip.length - clip.time);
    }
    // The window hides itself when its clip ends, which would end a routine of its own.
    if (LevelManager* level = LevelManager::THIS.get())
        level->StartCoroutine(AfterClip(remaining, std::move(callback)));
}

// Static and given its callback by value: the coroutine keeps its own copy and does not touch the
// window.
Platform::Routine PreFailed::AfterClip(float seconds, std::function<void()> callback) {
    if (seconds > 0) co_await Platform::WaitForSeconds(seconds);
    if (callback) callback();
}

}  // namespace Brisvale::Scripts::Core
