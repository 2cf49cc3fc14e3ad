// Score and stars of the level in play: the star rule, the score pop-ups and their flight to the score
// display, and the level's state line for tools.
#include <string>

#include "core/level_manager.h"
#include "level/level_data.h"
#include "platform/awaitables.h"
#include "platform/camera.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/tween.h"
#include "targets/target_counter.h"

namespace Brisvale::Scripts::Core {

using Platform::GameObject;
using Platform::Vector3;

namespace {

// Both bounds can be drawn. After the whole-number division by PopupFontDivisor the label sizes
// run from 26 (80 / 3) to 33 (99 / 3).
constexpr int PopupFontMin = 80;
constexpr int PopupFontMax = 99;
// The pop-up sizes are authored for a canvas of three times our reference resolution.
constexpr int PopupFontDivisor = 3;
constexpr float PopupMinSeconds = 0.7f;
constexpr float PopupMaxSeconds = 1.2f;
// Share of the flight spent growing: a pop-up of 1 second grows to 1.3 for 0.3 seconds and shrinks
// to 0.5 for the other 0.7.
constexpr float PopupGrowShare = 0.3f;
constexpr float PopupGrowScale = 1.3f;
constexpr float PopupShrinkScale = 0.5f;
constexpr float BumpScale = 1.5f;
constexpr float BumpSeconds = 0.2f;

// Pop-ups draw from a stream of their own, so whether they are shown never changes the game's draws.
constexpr int PopupSeed = 1307;

}  // namespace

// Seeding acts on the one global generator, so the game's state is saved first and put back
// afterwards.
void LevelManager::ResetPopupRandom() {
    const Platform::Random::State game = Platform::Random::GetState();
    Platform::Random::InitState(PopupSeed);
    popupRandom = Platform::Random::GetState();
    Platform::Random::SetState(game);
}

// Runs draw with the pop-up stream swapped into the global generator, keeps the advanced stream
// for the next call and restores the game's state. The draw must finish inside the call, or it
// would use the wrong stream.
template <typename Draw>
auto LevelManager::PopupDraw(Draw draw) {
    const Platform::Random::State game = Platform::Random::GetState();
    Platform::Random::SetState(popupRandom);
    const auto value = draw();
    popupRandom = Platform::Random::GetState();
    Platform::Random::SetState(game);
    return value;
}

void LevelManager::CheckStars() {
    if (!levelData) return;
    // Each test sees the result of the one before, so a single call can go from 0 to 3 stars: with
    // limits 1000, 2000 and 3000, a score of 3200 passes all three. Stars are not lowered here.
    if (Score >= levelData->star1 && stars <= 0) stars = 1;
    if (Score >= levelData->star2 && stars <= 1) stars = 2;
    if (Score >= levelData->star3 && stars <= 2) stars = 3;
    for (const auto& counter : levelData->TargetCounters) counter->UpdateStars();
}

// Shows the value in the next pool entry and lets it fly to the score display. The pool is used in
// turn, and HiddenShowScore frees an entry by deactivating it.
void LevelManager::ShowPopupScore(int value, Vector3 position, int color) {
    if (!showPopupScores || ShowScorePool.empty()) return;
    if (_shoScoreCurrentIndex >= static_cast<int>(ShowScorePool.size())) _shoScoreCurrentIndex = 0;
    const int index = _shoScoreCurrentIndex;
    const Platform::Ref<GameObject>& popup = ShowScorePool[static_cast<size_t>(index)];
    // The next entry is still in flight, so this value gets no pop-up and the index stays where it
    // is.
    if (!popup || popup->activeSelf()) return;
    const Platform::Camera* camera = Platform::Camera::main();
    const Vector3 screen = camera ? camera->WorldToScreenPoint(position) : position;
    popup->transform().SetPosition({screen.x, screen.y, 0});
    auto* label = popup->GetComponent<Platform::Text>();
    // Drawn before the label is tested, so the pop-up stream advances equally with or without one.
    const int fontSize = PopupDraw([] { return Platform::Random::Range(PopupFontMin, PopupFontMax + 1); });
    if (label) {
        label->text = std::to_string(value);
        label->fontSize = fontSize / PopupFontDivisor;
        const int last = static_cast<int>(scoresColors.size()) - 1;
        // A negative color takes the last entry and one past the end leaves the label as it was:
        // with 6 colours, -1 picks entry 5 and 6 changes nothing.
        if (color <= last) {
            const size_t entry = static_cast<size_t>(color < 0 ? last : color);
            label->color = scoresColors[entry];
            if (entry < scoresColorsOutline.size()) label->outlineColor = scoresColorsOutline[entry];
        }
    }
    // The previous flight left the entry at the shrunken scale.
    popup->transform().SetLocalScale(Vector3::one());
    popup->SetActive(true);
    // One duration drives the move, the scaling and the hiding, so they end together.
    const float time = PopupDraw([] { return Platform::Random::Range(PopupMinSeconds, PopupMaxSeconds); });
    StartScoreMove(*popup, time);
    StartCoroutine(HiddenShowScore(index, time));
    // The lower bound of 1 keeps the remainder defined when _showScoreMaxNum is 0.
    _shoScoreCurrentIndex = (_shoScoreCurrentIndex + 1) % std::max(1, _showScoreMaxNum);
}

void LevelManager::StartScoreMove(GameObject& popup, float time) {
    GameObject* destination = nullptr;
    // Takes the first active target, leaving the last entry out of the search. With a single entry
    // the loop does not run and the fallback below picks it.
    for (size_t i = 0; i + 1 < ScoreTargetPosition.size() && !destination; ++i)
        if (ScoreTargetPosition[i] && ScoreTargetPosition[i]->activeInHierarchy())
            destination = ScoreTargetPosition[i].get();
    if (!destination && !ScoreTargetPosition.empty()) destination = ScoreTargetPosition.front().get();
    if (destination)
        Platform::Tween::Move(popup, destination->transform().position(), time)
            .SetEase(Platform::Ease::InOutCubic);
    // The two shares add up to time, so the shrinking ends as the pop-up arrives.
    Platform::Tween::Sequence()
        .Append(Platform::Tween::Scale(popup, PopupGrowScale, PopupGrowShare * time)
                    .SetEase(Platform::Ease::InBack))
        .Append(Platform::Tween::Scale(popup, PopupShrinkScale, (1 - PopupGrowShare) * time)
                    .SetEase(Platform::Ease::InBack));
    // The level may have gone by the time the call fires, so THIS is looked up then instead of
    // being captured.
    Platform::Tween::DelayedCall(time, [] {
        if (THIS) THIS->BunnyMoveStart();
    });
}

// Works by index and checks it again after the wait, because CreateShowScore may have cleared the
// pool meanwhile.
Platform::Routine LevelManager::HiddenShowScore(int index, float time) {
    co_await Platform::WaitForSeconds(time);
    if (index < static_cast<int>(ShowScorePool.size()) && ShowScorePool[static_cast<size_t>(index)])
        ShowScorePool[static_cast<size_t>(index)]->SetActive(false);
}

// Bumps the first target whichever one the pop-up flew to: 0.2 seconds up to 1.5 and 0.2 back to
// 1.
void LevelManager::BunnyMoveStart() {
    if (ScoreTargetPosition.empty() || !ScoreTargetPosition.front()) return;
    GameObject& target = *ScoreTargetPosition.front();
    Platform::Tween::Sequence()
        .Append(Platform::Tween::Scale(target, BumpScale, BumpSeconds))
        .Append(Platform::Tween::Scale(target, 1.0f, BumpSeconds));
}

void LevelManager::CreateShowScore() {
    GameObject* canvas = GameObject::Find("CanvasScore");
    if (!canvas || !popupScore) return;
    // A living first entry means the pool is still usable. If it was destroyed, the old entries
    // are dropped and the pool is built again.
    if (!ShowScorePool.empty() && ShowScorePool.front()) return;
    ShowScorePool.clear();
    for (int i = 0; i < _showScoreMaxNum; ++i) {
        GameObject* popup = popupScore();
        popup->transform().SetParent(&canvas->transform());
        // Inactive means free to ShowPopupScore.
        popup->SetActive(false);
        ShowScorePool.emplace_back(popup);
    }
}

// Gives one line such as "state: score 1200 stars 1 limit 7 targets 3,0". Without level data the
// limit reads 0 and the target list stays empty.
std::string LevelManager::StateLine() const {
    std::string line = "state: score " + std::to_string(Score) + " stars " + std::to_string(stars) +
                       " limit " + std::to_string(levelData ? levelData->limit : 0) + " targets ";
    if (levelData) {
        bool first = true;
        for (const auto& counter : levelData->TargetCounters) {
            if (!first) line += ',';
            first = false;
            line += std::to_string(counter->count);
        }
    }
    return line + '\n';
}

}  // namespace Brisvale::Scripts::Core
