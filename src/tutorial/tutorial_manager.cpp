// The in-level tutorial: when play is about to begin it checks whether the level teaches a lesson and
// lets play start.
#include "tutorial/tutorial_manager.h"

#include "core/level_manager.h"

namespace Brisvale::Scripts::Tutorial {

using Core::LevelManager;

void TutorialManager::OnEnable() {
    waitForTutorial = LevelManager::OnWaitForTutorial.Subscribe([this] { Check(); });
}

void TutorialManager::OnDisable() {
    waitForTutorial.Unsubscribe();
}

void TutorialManager::Check() {
    if (LevelManager::THIS) LevelManager::THIS->SetGameStatus(Core::GameState::Playing);
}

}  // namespace Brisvale::Scripts::Tutorial
