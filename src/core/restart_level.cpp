// The marker of a level restart: it outlives the reload of the game scene and then reopens the level
// start window of the same level.
#include "core/restart_level.h"

#include "core/init_script.h"
#include "core/level_manager.h"
#include "core/preference_keys.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/scene_manager.h"

namespace Brisvale::Scripts::Core {

using Platform::PlayerPrefs;

bool RestartLevel::Pending() {
    // The level map asks at every level start; the whole scene is searched only when a marker exists.
    return Platform::LiveCount<RestartLevel>::Any() &&
           Platform::GameObject::FindObjectOfType<RestartLevel>(true) != nullptr;
}

void RestartLevel::Awake() {
    Platform::Object::DontDestroyOnLoad(gameObject());
    sceneLoaded = Platform::SceneManager::sceneLoaded().Subscribe(
        [this](const std::string& name) { OnSceneLoaded(name); });
}

void RestartLevel::OnSceneLoaded(const std::string& sceneName) {
    if (sceneName == "game") StartCoroutine(OpenLevelWhenReady());
}

Platform::Routine RestartLevel::OpenLevelWhenReady() {
    co_await Platform::WaitUntil([] { return static_cast<bool>(LevelManager::THIS); });
    const int stored = Read(PreferenceKeys::OpenLevel);
    const int level = stored > 0 ? stored : 1;
    const std::string mission = Read(PreferenceKeys::MissionLevel);
    if (!InitScript::Instance)
        Platform::Debug::LogError("RestartLevel: the game scene has no player state to open level " +
                                  std::to_string(level) + " with");
    else if (mission.empty())
        InitScript::Instance->OpenMenuPlay(level);
    else
        InitScript::Instance->OpenMissionMenuPlay(level, mission);
    Platform::Object::Destroy(gameObject());
}

}  // namespace Brisvale::Scripts::Core
