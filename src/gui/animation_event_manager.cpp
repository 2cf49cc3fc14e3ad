// The window controller every menu window carries: what the window does when its clip ends and when
// its buttons are pressed, chosen by the window object's name.
#include "gui/animation_event_manager.h"

#include "core/level_manager.h"
#include "gui/gui_utils.h"
#include "gui/sound_base.h"
#include "level/level_data.h"
#include "platform/game_object.h"

namespace Brisvale::Scripts::GUI {

using Core::LevelManager;

bool AnimationEventManager::OnAnimationEvent(std::string_view functionName) {
    if (functionName != "OnFinished") return false;
    OnFinished();
    return true;
}

void AnimationEventManager::OnFinished() {
    if (name() != "PrePlay") return;
    gameObject()->SetActive(false);
    if (!LevelManager::THIS) return;
    LevelManager::THIS->SetGameStatus(Core::GameState::Tutorial);
    const auto& level = LevelManager::THIS->levelData;
    if (level && level->limitType == Level::LIMIT::TIME && SoundBase::Instance)
        SoundBase::Instance->PlayOneShot("timeOut");
}

void AnimationEventManager::Play() {
    if (name() != "MenuPlay") return;
    if (GUIUtils::THIS) GUIUtils::THIS->StartGame();
    gameObject()->SetActive(false);
}

}  // namespace Brisvale::Scripts::GUI
