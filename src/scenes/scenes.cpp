// The scenes of the game, built in code and registered with the scene manager by name.
#include "scenes/scenes.h"

#include "core/crossscene_data.h"
#include "level/board_level_checks.h"
#include "platform/scene_manager.h"
#include "scenes/game_scene.h"
#include "scenes/item_templates.h"
#include "scenes/main_scene.h"

namespace Brisvale::Scenes {

void ChooseLanguage(const std::string& language) {
    Scripts::Core::CrosssceneData::selectedLanguage = language;
}

const char* RegisterAll(const LaunchOptions& options) {
    RegisterItemTemplates();
    Scripts::Level::BoardLevelChecks::Register();
    Platform::SceneManager::RegisterScene("main", &BuildMainScene);
    Platform::SceneManager::RegisterScene("game", &BuildGameScene);
    OpenLevelOnNextBuild(options.level > 0 ? options.level : 0);
    return options.level > 0 ? "game" : "main";
}

}  // namespace Brisvale::Scenes
