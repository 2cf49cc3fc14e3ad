// The end of a level after a confirmed win: the life given back, the leftover-move bonus with its
// trails, the detonation of the specials left, the stored results and the delay before the win window.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "backend/qel_manager.h"
#include "core/crossscene_data.h"
#include "core/init_script.h"
#include "core/level_manager.h"
#include "core/preference_keys.h"
#include "gui/menu_reference.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/awaitables.h"
#include "platform/camera.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace Brisvale::Scripts::Core {

using Items::ItemsTypes;
using Platform::GameObject;
using Platform::PlayerPrefs;
using Platform::Ref;
using Platform::Routine;
using Platform::Vector3;

namespace {

constexpr int BonusPerTrail = 200;
// The skip path draws once between these bounds, both included, and multiplies the draw by the
// leftover moves: 5 moves and a draw of 300 give 1500 points.
constexpr int SkipBonusMin = 200;
constexpr int SkipBonusMax = 500;
constexpr float TrailSeconds = 0.4f;
constexpr float DetonationWait = 0.1f;
constexpr float BannerDelay = 1;
constexpr float BannerSeconds = 2;
constexpr float FirstStar3Seconds = 2;
constexpr float WinWindowDelay = 0.5f;

std::string StarsKey(int level) {
    return LevelStarsKey(level, Read(PreferenceKeys::MissionLevel));
}

std::string ScoreKey(int level) {
    return LevelScoreKey(level, Read(PreferenceKeys::MissionLevel));
}

// A missing entry counts as 0, so a value of 0 creates none, and a value equal to the stored one
// writes nothing.
void KeepHigher(const std::string& key, int value) {
    if (value > PlayerPrefs::GetInt(key, 0)) PlayerPrefs::SetInt(key, value);
}

// Opening goes through the menu object, while hiding only deactivates the window and so works
// without the menus.
void ShowFor(const Ref<GameObject>& window, const char* name, bool shown) {
    if (!shown) {
        if (window) window->SetActive(false);
        return;
    }
    if (GUI::MenuReference::THIS) GUI::MenuReference::THIS->OpenWindow(window, name);
}

// A seam until achievements exist: says so once.
void CheckAchievements() {
    static bool said = false;
    if (said) return;
    said = true;
    Platform::Debug::Log("LevelManager: achievements are not built yet; none are checked after a win");
}

}  // namespace

int LevelManager::StoredStars(int level) {
    return PlayerPrefs::GetInt(StarsKey(level), 0);
}

int LevelManager::StoredScore(int level) {
    return PlayerPrefs::GetInt(ScoreKey(level), 0);
}

// The bonus comes first because it changes Score and stars; only then are the records stored, the
// result reported and DelayAfterWin started.
Routine LevelManager::PreWinAnimationsCor() {
    if (InitScript* player = InitScript::Instance.get();
        player && !player->losingLifeEveryGame && InitScript::lifes() < player->CapOfLife)
        player->AddLife(1);
    if (CompleteWord) CompleteWord->SetActive(true);
    // Taken before the trails fly, because each landing lowers levelData->limit.
    const int leftover = levelData ? levelData->limit : 0;
    if (tapToSkip) tapToSkip->SetActive(true);
    if (!skipWin) co_await PreWinLoop(leftover);
    // True both when the skip came before the loop and when it made PreWinLoop return early.
    if (skipWin) {
        Score += leftover * Platform::Random::Range(SkipBonusMin, SkipBonusMax + 1);
        CheckStars();
        skipWin = false;
        if (levelData) levelData->limit = 0;
    }
    if (tapToSkip) tapToSkip->SetActive(false);
    // Compared before KeepHigher stores the new stars; afterwards StoredStars would already return
    // 3 and this could not become true. With 2 stored and 3 earned it is true.
    _firstStar3 = stars > 2 && StoredStars(currentLevel) < 3;
    KeepHigher(StarsKey(currentLevel), stars);
    KeepHigher(ScoreKey(currentLevel), Score);
    // Winning an older level does not move the progress: with 9 reached, a win on level 4 changes
    // nothing, while a win on level 9 stores 10.
    if (currentLevel >= Read(PreferenceKeys::ReachedLevel))
        Write(PreferenceKeys::ReachedLevel, currentLevel + 1);
    PlayerPrefs::Save();
    CrosssceneData::win = true;
    ReportResult(false);
    if (Read(PreferenceKeys::MissionLevel).empty()) CheckAchievements();
    StartCoroutine(DelayAfterWin());
}

// The trails run first, then the specials are detonated until none is left. Both phases test
// skipWin around their waits, and an early return leaves the bonus to PreWinAnimationsCor.
Routine LevelManager::PreWinLoop(int limit) {
    Ref<FieldBoard> board = field();
    const float delay = limit > _effectTimeCondition ? _effectTime[0] : _effectTime[1];
    // Shared with the trails' callbacks, which may run after this routine has ended.
    auto flying = std::make_shared<int>(0);
    const auto pieces = board ? board->GetRandomItems(limit) : std::vector<Ref<Item>>{};
    for (const auto& piece : pieces) {
        if (!piece) continue;
        StartTrail(piece, flying);
        if (skipWin) co_return;
        co_await Platform::WaitForSeconds(delay);
        if (skipWin) co_return;
    }
    // The raw pointer stays valid during the wait because this routine still holds flying.
    const int* inFlight = flying.get();
    if (*inFlight > 0) co_await Platform::WaitWhile([inFlight] { return *inFlight > 0; });
    if (skipWin) co_return;
    // Each landed trail has taken one move off. Moves that got no trail, for want of a board or a
    // piece, are cleared here.
    if (levelData) levelData->limit = 0;

    // Repeats because the cascades after a detonation can leave new specials on the board.
    for (;;) {
        board = field();
        for (;;) {
            // Fetched anew for each detonation, since one blast can destroy or change other
            // specials of an earlier list.
            auto specials = board ? board->GetAllExtaItems() : std::vector<Ref<Item>>{};
            if (specials.empty() || GameStatus == GameState::Win) break;
            Item* special = specials.front().get();
            // A MULTICOLOR piece is set off through Check with a random partner, or null when the
            // board offers none; the other specials are destroyed directly.
            if (special->currentType == ItemsTypes::MULTICOLOR) {
                const auto partner = board->GetRandomItems(1);
                special->Check(special, partner.empty() ? nullptr : partner.front().get());
            } else {
                special->DestroyItem(false, true, nullptr, false);
            }
            // FallingDown lifts the block when the board has settled, and the dragBlocked wait
            // after this loop relies on that.
            dragBlocked = true;
            co_await Platform::WaitForSeconds(DetonationWait);
            if (skipWin) co_return;
            FindMatches();
        }
        if (findMatchesStarted) co_await Platform::WaitWhile([this] { return findMatchesStarted; });
        if (skipWin) co_return;
        board = field();
        if (board && !board->GetAllExtaItems().empty() && GameStatus != GameState::Win) continue;
        FindMatches();
        break;
    }
    while (dragBlocked) co_await Platform::WaitForFixedUpdate{};
    co_await Platform::WaitForSeconds(BannerDelay);
    if (GUI::MenuReference* menus = GUI::MenuReference::THIS.get()) {
        ShowFor(menus->PreCompleteBanner, "PreCompleteBanner", true);
        co_await Platform::WaitForSeconds(BannerSeconds);
        // THIS is read again because the menus may have gone during the wait.
        if (GUI::MenuReference::THIS)
            ShowFor(GUI::MenuReference::THIS->PreCompleteBanner, "PreCompleteBanner", false);
    }
}

// Sends one trail from the moves display to the piece, or from the piece itself when
// movesTransform is missing. The points and the new type come in the completion callback.
void LevelManager::StartTrail(const Ref<Item>& piece, const std::shared_ptr<int>& flying) {
    const Platform::Camera* camera = Platform::Camera::main();
    Vector3 from = piece->transform().position();
    if (movesTransform) {
        const Vector3 screen = movesTransform->transform().position();
        from = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : screen;
    }
    GameObject* trail = winTrail ? winTrail() : GameObject::Create("winTrail");
    // Takes the piece's depth, so the trail keeps to one plane for the whole move.
    trail->transform().SetPosition({from.x, from.y, piece->transform().position().z});
    ++*flying;
    const Ref<GameObject> trailRef = trail;
    Platform::Tween::Move(*trail, piece->transform().position(), TrailSeconds)
        .SetEase(Platform::Ease::InQuad)
        .OnComplete([trailRef, piece, flying] {
            // Lowered before the early return below, so the count drops for each finished trail
            // even if the level has gone.
            --*flying;
            if (trailRef) Platform::Object::Destroy(trailRef);
            LevelManager* level = THIS.get();
            if (!level) return;
            if (level->levelData) --level->levelData->limit;
            // A piece destroyed or deactivated during the flight is not changed, yet the move is
            // still used up and the points still count.
            if (piece && piece->gameObject()->activeInHierarchy()) {
                piece->SetNextType(ItemsTypes::MARMALADE);
                piece->ChangeType(nullptr, true, true);
            }
            Score += BonusPerTrail;
            level->CheckStars();
        });
}

// The gem does not depend on the menus; only the window and its wait do. The Win status is set
// last, once that window has closed and the delay has passed.
Routine LevelManager::DelayAfterWin() {
    if (_firstStar3) {
        if (InitScript::Instance) InitScript::Instance->AddGems(1);
        if (GUI::MenuReference* menus = GUI::MenuReference::THIS.get()) {
            ShowFor(menus->MenuCompleteFirstStar3, "MenuCompleteFirstStar3", true);
            co_await Platform::WaitForSeconds(FirstStar3Seconds);
            if (GUI::MenuReference::THIS)
                ShowFor(GUI::MenuReference::THIS->MenuCompleteFirstStar3, "MenuCompleteFirstStar3", false);
        }
    }
    co_await Platform::WaitForSeconds(WinWindowDelay);
    SetGameStatus(GameState::Win);
}

// Nothing is sent unless the backend's object is active, because the saving routine is started on
// the backend and not on this manager.
void LevelManager::ReportResult(bool failed) {
    QEL::QELManager* backend = QEL::QELManager::Instance.get();
    if (!backend || !backend->gameObject()->activeInHierarchy()) return;
    backend->StartCoroutine(
        backend->QEL_UserLevelScoreStarSave(currentLevel, stars, Score, failed ? "y" : "n"));
}

}  // namespace Brisvale::Scripts::Core
