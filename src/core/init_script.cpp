// The player state: lives, owned boosts and the opening of the level start window from the map.
#include "core/init_script.h"

#include "core/crossscene_data.h"
#include "core/level_manager.h"
#include "gui/menu_reference.h"
#include "platform/player_prefs.h"

#include <algorithm>
#include <string>

namespace Brisvale::Scripts::Core {

using Platform::PlayerPrefs;

namespace {
constexpr const char* LifesKey = "Lifes";
constexpr const char* PlayAddKey = "PLAY_ADD";
}  // namespace

void InitScript::Awake() {
    Instance = this;
    lifesValue = PlayerPrefs::HasKey(LifesKey) ? PlayerPrefs::GetInt(LifesKey) : CapOfLife;
}

void InitScript::SetLifes(int value) {
    lifesValue = value;
    PlayerPrefs::SetInt(LifesKey, value);
    PlayerPrefs::Save();
}

bool InitScript::PlayAdd() {
    return PlayerPrefs::GetInt(PlayAddKey, 0) != 0;
}

void InitScript::SetPlayAdd(bool value) {
    PlayerPrefs::SetInt(PlayAddKey, value ? 1 : 0);
    PlayerPrefs::Save();
}

int InitScript::GetLife() {
    if (lifesValue > CapOfLife) SetLifes(CapOfLife);
    return lifesValue;
}

void InitScript::AddLife(int count) {
    SetLifes(std::min(lifesValue + count, CapOfLife));
}

void InitScript::SpendLife(int count) {
    if (lifesValue > 0) SetLifes(lifesValue - count);
}

void InitScript::SpendBoost(BoostType type) {
    const std::string key(BoostTypeName(type));
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) - 1);
    PlayerPrefs::Save();
}

void InitScript::ShowRate() {}

void InitScript::ShowProfile() {}

void InitScript::ShowGemsReward(int) {}

void InitScript::OpenMenuPlay(int num) {
    PlayerPrefs::SetInt("OpenLevel", num);
    PlayerPrefs::Save();
    OpenLevelStartWindow(num);
}

void InitScript::OpenMissionMenuPlay(int num, std::string_view _missionKind) {
    PlayerPrefs::SetString("MissionLevel", _missionKind);
    if (PlayerPrefs::GetInt("CopyOpenLevel") == 0)
        PlayerPrefs::SetInt("CopyOpenLevel", PlayerPrefs::GetInt("OpenLevel"));
    PlayerPrefs::SetInt("OpenLevel", num);
    PlayerPrefs::Save();
    OpenLevelStartWindow(num);
}

// A level whose description cannot be loaded gets no start window: its Play would start nothing.
void InitScript::OpenLevelStartWindow(int num) {
    bool loaded = false;
    if (LevelManager::THIS) {
        LevelManager::THIS->MenuPlayEvent();
        loaded = LevelManager::THIS->LoadLevel();
    }
    openLevel = num;
    CrosssceneData::openNextLevel = false;
    if (loaded && GUI::MenuReference::THIS)
        GUI::MenuReference::THIS->OpenWindow(GUI::MenuReference::THIS->MenuPlay, "MenuPlay");
}

}  // namespace Brisvale::Scripts::Core
