// Typed access to the player's preference keys.
#include "core/preference_keys.h"

#include <cstdio>

#include "platform/player_prefs.h"

namespace Brisvale::Scripts::Core {

using Platform::PlayerPrefs;

// Builds the key names for per-level results and passes typed reads and writes on to PlayerPrefs.
// The type of the key selects the overload, and each read supplies that key's own default. The
// writes here do not call Save, so a caller that needs the value stored at once does so itself, as
// CloseMenu does.
std::string LevelStarsKey(int level, std::string_view mission) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", level);
    return std::string(mission) + "Level." + number + ".StarsCount";
}

// The number is not padded, unlike in LevelStarsKey; changing either form would lose touch with
// results already saved.
std::string LevelScoreKey(int level, std::string_view mission) {
    return std::string(mission) + "Score" + std::to_string(level);
}

int Read(const PreferenceKey<int>& key) {
    return PlayerPrefs::GetInt(key.name, key.defaultValue);
}

float Read(const PreferenceKey<float>& key) {
    return PlayerPrefs::GetFloat(key.name, key.defaultValue);
}

std::string Read(const PreferenceKey<std::string_view>& key) {
    return PlayerPrefs::GetString(key.name, key.defaultValue);
}

bool Read(const BoolKey& key) {
    return PlayerPrefs::GetBool(key.name, key.defaultValue);
}

void Write(const PreferenceKey<int>& key, int value) {
    PlayerPrefs::SetInt(key.name, value);
}

void Write(const PreferenceKey<float>& key, float value) {
    PlayerPrefs::SetFloat(key.name, value);
}

void Write(const PreferenceKey<std::string_view>& key, std::string_view value) {
    PlayerPrefs::SetString(key.name, value);
}

void Write(const BoolKey& key, bool value) {
    PlayerPrefs::SetBool(key.name, value);
}

}  // namespace Brisvale::Scripts::Core
