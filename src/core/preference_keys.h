// The player's save format: every preference key with its type and default, and typed access to them.
#pragma once

#include <string>
#include <string_view>

namespace Brisvale::Scripts::Core {

template <typename T>
struct PreferenceKey {
    std::string_view name;
    T defaultValue;
};

// Flags kept as integers 1/0 under their key.
struct BoolKey {
    std::string_view name;
    bool defaultValue;
};

namespace PreferenceKeys {

// Economy.
inline constexpr PreferenceKey<int> Gems{"Gems", 0};
inline constexpr PreferenceKey<int> Lifes{"Lifes", 0};
inline constexpr PreferenceKey<int> Lauched{"Lauched", 0};  // 1 after the first launch
inline constexpr PreferenceKey<int> Music{"Music", 0};
inline constexpr PreferenceKey<int> Sound{"Sound", 0};
inline constexpr PreferenceKey<int> MyAvatar{"MY_AVATAR", 0};
inline constexpr PreferenceKey<float> RestLifeTimer{"RestLifeTimer", 0};  // seconds
inline constexpr PreferenceKey<float> RestGoldTimer{"RestGoldTimer", 0};
inline constexpr PreferenceKey<float> RestHeartTimer{"RestHeartTimer", 0};
inline constexpr PreferenceKey<std::string_view> DateOfExit{"DateOfExit", ""};
inline constexpr PreferenceKey<std::string_view> DateOfGold{"DateOfGold", ""};
inline constexpr PreferenceKey<std::string_view> DateOfHeart{"DateOfHeart", ""};
inline constexpr PreferenceKey<std::string_view> ScreenSetting{"SCREEN_SETTING", "PORTRAIT"};
inline constexpr PreferenceKey<std::string_view> NoAd{"NO_AD", "N"};
inline constexpr BoolKey PlayAdd{"PLAY_ADD", false};
// The owned count of each boost lives under the boost kind's name (BoostTypeName), default 0.

// Level map and level play.
inline constexpr PreferenceKey<int> OpenLevel{"OpenLevel", 0};
inline constexpr PreferenceKey<int> CopyOpenLevel{"CopyOpenLevel", 0};
inline constexpr PreferenceKey<std::string_view> MissionLevel{"MissionLevel", ""};
inline constexpr PreferenceKey<int> ReachedLevel{"ReachedLevel", 0};
inline constexpr PreferenceKey<int> OpenLevelTest{"OpenLevelTest", 0};
inline constexpr PreferenceKey<int> Rated{"Rated", 0};
inline constexpr PreferenceKey<int> UserNameChange{"USER_NAME_CHANGE", 0};
inline constexpr PreferenceKey<int> AchievementLevel{"ACHIEVEMENT_LEVEL", 0};
inline constexpr PreferenceKey<int> AchievementStar{"ACHIEVEMENT_STAR", 0};
inline constexpr PreferenceKey<int> PlayNum{"PLAY_NUM", 0};
// The stars and best score of each level live under LevelStarsKey and LevelScoreKey, default 0.

// Account.
inline constexpr PreferenceKey<std::string_view> PhoneIdReal{"Phone_id_real", ""};
inline constexpr PreferenceKey<std::string_view> MyName{"MY_NAME", ""};
inline constexpr PreferenceKey<int> QelNotice{"QEL_NOTICE", 0};
inline constexpr PreferenceKey<int> PrivacyAgree{"PRIVACY_AGREE", 0};
inline constexpr PreferenceKey<int> LatestDay{"LatestDay", -1};
inline constexpr BoolKey AppFirst{"APP_FIRST", false};  // set once the game has started on this device
inline constexpr PreferenceKey<int> GoogleLogin{"GoogleLogin", 0};  // 1 once the game services signed in
// The backend's maintenance window, as DateTime text in local time.
inline constexpr PreferenceKey<std::string_view> ServerCheckStartDate{"SERVER_CHECK_START_DATE", ""};
inline constexpr PreferenceKey<std::string_view> ServerCheckEndDate{"SERVER_CHECK_END_DATE", ""};

}  // namespace PreferenceKeys

// "<mission>Level.007.StarsCount": the stars won on `level`; `mission` is the mission kind of a mission
// level and empty otherwise.
std::string LevelStarsKey(int level, std::string_view mission = "");
// "<mission>Score7": the best score of `level`.
std::string LevelScoreKey(int level, std::string_view mission = "");

int Read(const PreferenceKey<int>& key);
float Read(const PreferenceKey<float>& key);
std::string Read(const PreferenceKey<std::string_view>& key);
bool Read(const BoolKey& key);
void Write(const PreferenceKey<int>& key, int value);
void Write(const PreferenceKey<float>& key, float value);
void Write(const PreferenceKey<std::string_view>& key, std::string_view value);
void Write(const BoolKey& key, bool value);

}  // namespace Brisvale::Scripts::Core
