// The star progress bar of the level display: the fill of the score towards three stars, and a star
// mark at each threshold that lights up (with its sound) once reached.
#include "gui/progress_bar_script.h"

#include <algorithm>

#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/static_resets.h"

namespace Brisvale::Scripts::GUI {

using Core::LevelManager;

namespace {

// Read every frame: a plain pointer, not a copy of the shared one.
const Level::LevelData* PlayedLevel() {
    return LevelManager::THIS ? LevelManager::THIS->levelData.get() : nullptr;
}

// A mark that has a child "On" keeps its own (unlit) image and lights the child; any other mark is
// switched as a whole.
Platform::GameObject& LitPart(Platform::GameObject& mark) {
    Platform::Transform* on = mark.transform().Find("On");
    return on ? *on->gameObject() : mark;
}

}  // namespace

void ProgressBarScript::OnEnable() {
    Instance = this;
    maxWidth = 1;
    levelLoaded = LevelManager::OnLevelLoaded.Subscribe([this] { InitBar(); });
    if (static_cast<int>(LevelManager::GetGameStatus()) >= static_cast<int>(Core::GameState::RegenLevel))
        InitBar();
}

void ProgressBarScript::OnDisable() {
    levelLoaded = {};
}

void ProgressBarScript::InitBar() {
    UpdateDisplay(0);
    PrepareStars();
}

void ProgressBarScript::UpdateDisplay(float x) {
    if (slider) slider->fillAmount = std::clamp(x, 0.0f, 1.0f) * maxWidth;
}

void ProgressBarScript::PrepareStars() {
    starsAwarded = {};
    const auto* level = PlayedLevel();
    const float width = Platform::RectTransform::Of(*gameObject()).size().x;
    const int thresholds[] = {level ? level->star1 : 0, level ? level->star2 : 0, level ? level->star3 : 1};
    for (size_t k = 0; k < stars.size(); ++k) {
        if (!stars[k]) continue;
        LitPart(*stars[k]).SetActive(false);
        if (k < 2 && thresholds[2] > 0) {
            Platform::RectTransform& mark = Platform::RectTransform::Of(*stars[k]);
            const float x =
                static_cast<float>(thresholds[k]) / static_cast<float>(thresholds[2]) * width - width / 2;
            mark.SetAnchoredPosition({x, mark.anchoredPosition().y});
        }
    }
}

void ProgressBarScript::Update() {
    const auto* level = PlayedLevel();
    if (!level || level->star3 <= 0) return;
    UpdateDisplay(static_cast<float>(LevelManager::Score) / static_cast<float>(level->star3));
    CheckStars();
}

void ProgressBarScript::CheckStars() {
    const auto* level = PlayedLevel();
    if (!level) return;
    const int thresholds[] = {level->star1, level->star2, level->star3};
    for (size_t k = 0; k < stars.size(); ++k) {
        if (LevelManager::Score < thresholds[k] || !stars[k] || LitPart(*stars[k]).activeSelf()) continue;
        if (!starsAwarded[k] && SoundBase::Instance)
            SoundBase::Instance->PlayOneShot("star", static_cast<int>(k));
        LitPart(*stars[k]).SetActive(true);
        starsAwarded[k] = true;
    }
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered = Platform::StaticResets::Add("ProgressBarScript", [] {
    ProgressBarScript::Instance = {};
    ProgressBarScript::starsAwarded = {};
});

}  // namespace

}  // namespace Brisvale::Scripts::GUI
