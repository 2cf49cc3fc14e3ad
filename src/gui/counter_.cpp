// A display text bound to one piece of information by the name of its object: the score, the moves
// or time left (with the time limit's countdown), the level, the continue offer's price and more.
#include "gui/counter_.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/init_script.h"
#include "core/level_manager.h"
#include "core/preference_keys.h"
#include "gui/sound_base.h"
#include "level/level_data.h"
#include "localization/localization_manager.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/text.h"
#include "platform/time.h"

namespace Brisvale::Scripts::GUI {

using Core::GameState;
using Core::LevelManager;
using Localization::LocalizationManager;

namespace {

// OnEnable writes the text once and starts a coroutine that refreshes it every half second, with
// the object's name choosing the branch in UpdateText. An object named "Limit" does more than
// display: a second coroutine takes one off the shared limit of a time level each second and has
// the manager check for a win or loss. Two such objects running together would therefore count
// down twice as fast.
constexpr float RefreshSeconds = 0.5f;
constexpr float TickSeconds = 1;
constexpr int TimeWarning = 10;       // seconds left from which the time turns red
constexpr float WarningInterval = 5;  // seconds between two time-out sounds
constexpr int MovesWarning = 5;       // moves left from which the moves turn red
constexpr float ScorePulseScale = 1.5f;
constexpr float ScorePulseSeconds = 0.5f;
constexpr Platform::Color Warning{0.85f, 0.1f, 0.1f};
constexpr Platform::Color Normal{0.15f, 0.1f, 0.05f};

// The manager's level data comes first and LevelData::THIS is the fallback. The shared pointer is
// returned by value, so the data stays alive while a caller reads it.
std::shared_ptr<Level::LevelData> ThisLevelData() {
    if (LevelManager::THIS && LevelManager::THIS->levelData) return LevelManager::THIS->levelData;
    return Level::LevelData::THIS;
}

bool IsTimeLevel(const Level::LevelData* level) {
    return level && level->limitType == Level::LIMIT::TIME;
}

int OpenLevel() {
    return Core::Read(Core::PreferenceKeys::OpenLevel);
}

}  // namespace

void Counter_::OnEnable() {
    if (!text) text = GetComponent<Platform::Text>();
    // From zero, the first warning sound is held back only while the game time itself is 5 seconds
    // or less.
    lastTime = 0;
    UpdateText();
    alert = false;
    StartCoroutine(UpdateRare());
    if (name() == "Limit") StartCoroutine(TimeTick());
}

Platform::Routine Counter_::UpdateRare() {
    if (!text) co_return;
    for (;;) {
        co_await Platform::WaitForSeconds(RefreshSeconds);
        UpdateText();
    }
}

Platform::Routine Counter_::TimeTick() {
    for (;;) {
        co_await Platform::WaitForSeconds(TickSeconds);
        LevelManager* level = LevelManager::THIS.get();
        // On the map the countdown ends and needs another OnEnable to start again; in other states
        // outside play it merely skips the second, so a pause costs no time.
        if (!level || level->gameStatus() == GameState::Map) co_return;
        if (level->gameStatus() != GameState::Playing || !IsTimeLevel(level->levelData.get())) continue;
        --level->levelData->limit;
        // While dragging is blocked the check waits for a later tick, but the limit keeps falling
        // and may drop below zero.
        if (!level->DragBlocked()) level->CheckWinLose();
    }
}

Platform::Routine Counter_::ScoreSizeControll() {
    // The flag keeps pulses from overlapping: a score that changes during the half second updates
    // the text without starting another.
    _isScoreSizeUp = true;
    transform().SetLocalScale({ScorePulseScale, ScorePulseScale, 1});
    co_await Platform::WaitForSeconds(ScorePulseSeconds);
    transform().SetLocalScale(Platform::Vector3::one());
    _isScoreSizeUp = false;
}

void Counter_::UpdateText() {
    if (!text) return;
    const std::string& kind = name();
    const auto level = ThisLevelData();
    if (kind == "Score") {
        const std::string score = std::to_string(LevelManager::Score);
        // An unchanged score leaves here, otherwise every refresh would start a pulse.
        if (text->text == score) return;
        text->text = score;
        if (!_isScoreSizeUp && gameObject()->activeInHierarchy()) StartCoroutine(ScoreSizeControll());
    } else if (kind == "BestScore") {
        text->text = LocalizationManager::GetText(650, "Best score") + ": " +
                     std::to_string(Platform::PlayerPrefs::GetInt(Core::LevelScoreKey(OpenLevel()), 0));
    } else if (kind == "Limit") {
        ShowLimit();
    } else if (kind == "LimitCaption") {
        text->text = IsTimeLevel(level.get()) ? LocalizationManager::GetText(601, "Time")
                                              : LocalizationManager::GetText(600, "Moves");
    } else if (kind == "Lifes") {
        text->text = Core::InitScript::Instance ? std::to_string(Core::InitScript::Instance->GetLife()) : "";
    } else if (kind == "FailedCount") {
        const LevelManager* manager = LevelManager::THIS.get();
        const int extra = !manager                   ? 0
                          : IsTimeLevel(level.get()) ? manager->ExtraFailedSecs
                                                     : manager->ExtraFailedMoves;
        text->text = '+';
        text->text += std::to_string(extra);
    } else if (kind == "FailedPrice") {
        text->text = std::to_string(LevelManager::THIS ? LevelManager::THIS->FailedCost : 0);
    } else if (kind == "FailedDescription") {
        // The text is cleared first, so it stays empty when every target is reached; otherwise the
        // first unreached target that has a targetLevel supplies it.
        text->text.clear();
        if (level)
            for (const auto& counter : level->TargetCounters)
                if (!counter->IsTotalTargetReached() && counter->targetLevel) {
                    text->text = counter->targetLevel->GetFailedDescription();
                    break;
                }
    } else if (kind == "Gems" || kind == "GoldNumTxt") {
        text->text = std::to_string(Core::InitScript::Gems);
    } else if (kind == "TargetScore") {
        text->text = level ? std::to_string(level->star1) : "";
    } else if (kind == "Level" || kind == "StageLevelTxt") {
        text->text = std::to_string(OpenLevel());
    } else if (kind == "ADPlayTitleTxt") {
        text->text = IsTimeLevel(level.get()) ? LocalizationManager::GetText(162, "Add 20 Seconds")
                                              : LocalizationManager::GetText(161, "Add 5 times");
    }
}

void Counter_::ShowLimit() {
    const auto level = ThisLevelData();
    if (!level) return;
    const LevelManager* manager = LevelManager::THIS.get();
    if (IsTimeLevel(level.get())) {
        // Dividing by 60.0 and rounding down keeps negative limits apart: -1 gives minute -1 and
        // is drawn as 00:00, where whole-number division would give minute 0 and second -1. A
        // limit of 75 gives minute 1 and second 15, drawn as 01:15.
        const int minutes = static_cast<int>(std::floor(level->limit / 60.0));
        const int seconds = level->limit - 60 * minutes;
        char shown[16];
        if (minutes < 0)
            std::snprintf(shown, sizeof shown, "00:00");
        else
            std::snprintf(shown, sizeof shown, "%02d:%02d", minutes, seconds);
        text->text = shown;
        const bool warning =
            level->limit <= TimeWarning && manager && manager->gameStatus() == GameState::Playing;
        text->color = warning ? Warning : Normal;
        // The text is refreshed more often than the sound may play, so a sound at 100 seconds
        // holds the next one back until after 105.
        if (warning && Platform::Time::time() - lastTime > WarningInterval) {
            lastTime = Platform::Time::time();
            if (SoundBase::Instance) SoundBase::Instance->PlayOneShot("timeOut");
        }
        return;
    }
    // Moves below zero are drawn as 0, while the warning below tests the raw limit: 5 moves left
    // are red, 6 are not. Unlike the time warning, it does not depend on the game state.
    text->text = std::to_string(std::max(0, level->limit));
    transform().SetLocalScale(Platform::Vector3::one());
    alert = level->limit <= MovesWarning;
    text->color = alert ? Warning : Normal;
}

}  // namespace Brisvale::Scripts::GUI
