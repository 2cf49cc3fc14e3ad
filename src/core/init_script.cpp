// The player's economy: balances written through and reported, the saved timers, rewards and grants,
// and the opening of the level start window from the map.
#include "core/init_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "ads/rewarded_ads.h"
#include "backend/qel_manager.h"
#include "core/crossscene_data.h"
#include "core/level_manager.h"
#include "core/preference_keys.h"
#include "gui/animation_event_manager.h"
#include "gui/gui_utils.h"
#include "gui/menu_reference.h"
#include "gui/shop_catalogue.h"
#include "gui/sound_base.h"
#include "level/field_board.h"
#include "level/loading_manager.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/static_resets.h"
#include "system/server_time.h"

namespace Brisvale::Scripts::Core {

using Platform::Debug;
using Platform::PlayerPrefs;
using System::DateTime;
using System::ServerTime;
namespace Keys = PreferenceKeys;

namespace {

constexpr int VipGems = 80;
constexpr int VipBoostsPerKind = 2;
constexpr float FreeItemDelay = 0.3f;  // seconds
// The loops over owned boosts cast 0 to 8 to BoostType, so the nine kinds a player can own must
// stay the first nine values of that enumeration, without gaps. A kind placed after them is
// neither checked by LoadBalances nor granted by VIPMemberReward or a package purchase.
constexpr int OwnedBoostKinds = 9;     // ExtraMoves .. Marmalade

float Seconds(float hours, float minutes, float seconds) {
    return hours * 3600 + minutes * 60 + seconds;
}

// Starts a report on the backend client, which outlives the scene; without one nothing is sent.
template <typename Start>
void Report(Start start) {
    // The callable runs inside this call, and only once an active backend is found, so the lambdas
    // passed in may capture their caller's locals by reference. The routine it returns lives on
    // after this call and is run by the backend object, not by the caller.
    QEL::QELManager* backend = QEL::QELManager::Instance.get();
    if (backend && backend->gameObject()->activeInHierarchy()) backend->StartCoroutine(start(*backend));
}

void ReportGoldHeart(const char* kind, int count) {
    Report([&](QEL::QELManager& backend) { return backend.QEL_UserGoldHeartSave(kind, count); });
}

void ReportBooster(BoostType type, int count) {
    Report([&](QEL::QELManager& backend) {
        return backend.QEL_UserBoosterSave(std::string(BoostTypeName(type)), count);
    });
}

// An integer read from the store, cut into [low, high] and saved again when it was outside.
int ReadClamped(std::string_view key, int defaultValue, int low, int high) {
    // The warning and the write happen only when clamping changed something. With a range of 0 to
    // 5, a stored 9 becomes 5 and is written back, while a stored 3 is returned without touching
    // the store.
    const int stored = PlayerPrefs::GetInt(key, defaultValue);
    const int value = std::clamp(stored, low, high);
    if (value != stored) {
        Debug::LogWarning("InitScript: the saved \"" + std::string(key) + "\" " + std::to_string(stored) +
                          " is out of range; " + std::to_string(value) + " is used");
        PlayerPrefs::SetInt(key, value);
    }
    return value;
}

// A timer read from the store, between 0 and its period; anything else (not a number, or a value of
// another kind) is cut and saved.
float ReadTimer(const PreferenceKey<float>& key, float period) {
    if (!PlayerPrefs::HasKey(key.name)) return key.defaultValue;
    // Not-a-number is the fallback here, so an entry that cannot be read as a float is told apart
    // from a real 0. It then fails the isfinite test below and ends as 0.
    const float stored = PlayerPrefs::GetFloat(key.name, std::numeric_limits<float>::quiet_NaN());
    const float value = std::isfinite(stored) ? std::clamp(stored, 0.0f, period) : 0.0f;
    // Written as a negated equality because a NaN compares unequal to everything, itself included.
    // A stored NaN therefore counts as changed and is replaced by 0 in the store, just like a
    // value cut to the period.
    if (!(value == stored)) {
        Debug::LogWarning("InitScript: the saved \"" + std::string(key.name) + "\" is out of range; " +
                          std::to_string(value) + " is used");
        Write(key, value);
    }
    return value;
}

// A date read from the store; an empty, zero or unreadable one becomes now and is saved.
std::string ReadDate(const PreferenceKey<std::string_view>& key, std::optional<DateTime>& newest) {
    std::string text = Read(key);
    // Unset text and text that fails to parse both end as an empty optional and get the same
    // repair, but only the second is worth a warning. A repaired date does not take part in the
    // search for the newest one, so the clock's own reading cannot become its floor.
    std::optional<DateTime> date = DateTime::IsUnset(text) ? std::nullopt : DateTime::Parse(text);
    if (!date) {
        if (!DateTime::IsUnset(text))
            Debug::LogWarning("InitScript: the saved \"" + std::string(key.name) + "\" \"" + text +
                              "\" is no date; now is used");
        text = ServerTime::Now().ToString();
        Write(key, text);
    } else if (!newest || *date > *newest) {
        newest = date;
    }
    return text;
}

}  // namespace

float InitScript::TotalTimeForRestLife() const {
    return Seconds(TotalTimeForRestLifeHours, TotalTimeForRestLifeMin, TotalTimeForRestLifeSec);
}

float InitScript::TotalTimeForRestGold() const {
    return Seconds(TotalTimeForRestGoldHours, TotalTimeForRestGoldMin, TotalTimeForRestGoldSec);
}

float InitScript::TotalTimeForRestHeart() const {
    return Seconds(TotalTimeForRestHeartHours, TotalTimeForRestHeartMin, TotalTimeForRestHeartSec);
}

// The balances are loaded before the first-launch check so that FirstLaunch has the last word: on
// a first start its gems, lives and avatar replace what was just read, in memory and in the store.
// The single Save at the end also covers the corrections made by the Read helpers.
void InitScript::Awake() {
    Instance = this;
    LoadTimers();
    LoadBalances();
    if (Read(Keys::Lauched) == 0) FirstLaunch();
    if (CrosssceneData::totalLevels == 0)
        CrosssceneData::totalLevels = Level::LoadingManager::GetLastLevelNum();
    ScreenDirectApply(Read(Keys::ScreenSetting));
    PlayerPrefs::Save();
}

void InitScript::LoadTimers() {
    RestLifeTimer = ReadTimer(Keys::RestLifeTimer, TotalTimeForRestLife());
    RestGoldTimer = ReadTimer(Keys::RestGoldTimer, TotalTimeForRestGold());
    RestHeartTimer = ReadTimer(Keys::RestHeartTimer, TotalTimeForRestHeart());
    // The newest saved date is the earliest the clock may read now: a device clock set back between
    // two starts hands out nothing.
    std::optional<DateTime> newest;
    // The old floor is lifted first because ReadDate may ask the clock for the present time, and
    // that answer must not be held up by a floor from an earlier start. The new floor is set once
    // all three dates have been compared: with saved seconds 100, 250 and 180 it becomes 250.
    ServerTime::ClearFloor();
    DateOfExit = ReadDate(Keys::DateOfExit, newest);
    DateOfGold = ReadDate(Keys::DateOfGold, newest);
    DateOfHeart = ReadDate(Keys::DateOfHeart, newest);
    if (newest) ServerTime::SetFloor(*newest);
}

void InitScript::LoadBalances() {
    Gems = ReadClamped(Keys::Gems.name, Keys::Gems.defaultValue, 0, std::numeric_limits<int>::max());
    lifesValue = ReadClamped(Keys::Lifes.name, Keys::Lifes.defaultValue, 0, CapOfLife);
    // The highest valid index is one below the number of pictures. With an empty list that would
    // be -1, which is no valid upper bound for a clamp from 0, so the outer max keeps the range at
    // 0 to 0.
    _psi_avatar = ReadClamped(Keys::MyAvatar.name, Keys::MyAvatar.defaultValue, 0,
                              std::max(0, static_cast<int>(AvatarImg.size()) - 1));
    for (int kind = 0; kind < OwnedBoostKinds; ++kind)
        ReadClamped(BoostTypeName(static_cast<BoostType>(kind)), 0, 0, std::numeric_limits<int>::max());
}

// Runs while the Lauched key reads 0 and sets it to 1 itself, so the starting balances are handed
// out once per preference store. They are written directly instead of through AddGems and AddLife,
// which would add to the loaded values and report the change to the backend.
void InitScript::FirstLaunch() {
    lifesValue = CapOfLife;
    Write(Keys::Lifes, lifesValue);
    Gems = FirstGems;
    Write(Keys::Gems, Gems);
    Write(Keys::Music, 1);
    Write(Keys::Sound, 1);
    Write(Keys::Lauched, 1);
    PlayerPrefs::Save();
    AvatarRandomSelect();
}

void InitScript::AvatarRandomSelect() {
    _psi_avatar =
        AvatarImg.size() >= 2 ? Platform::Random::Range(0, static_cast<int>(AvatarImg.size()) - 1) : 0;
    Write(Keys::MyAvatar, _psi_avatar);
    PlayerPrefs::Save();
    const int avatar = _psi_avatar;
    Report([avatar](QEL::QELManager& backend) { return backend.QEL_UserAvatarUpdate(avatar); });
}

void InitScript::OnDisable() {
    SaveTimers(false);
}

void InitScript::OnApplicationPause(bool paused) {
    if (paused) SaveTimers(true);
}

void InitScript::OnApplicationQuit() {
    SaveTimers(true);
}

void InitScript::SaveTimers(bool onlyRunning) {
    const std::pair<const PreferenceKey<float>*, double> timers[] = {{&Keys::RestLifeTimer, RestLifeTimer},
                                                                     {&Keys::RestGoldTimer, RestGoldTimer},
                                                                     {&Keys::RestHeartTimer, RestHeartTimer}};
    for (const auto& [key, value] : timers)
        if (!onlyRunning || value > 0) Write(*key, static_cast<float>(value));
    Write(Keys::Lifes, lifesValue);
    const std::string now = ServerTime::Now().ToString();
    // All three dates move to the same moment because the timers written above are exact as of
    // now. If a date stayed behind its timer, the time between the two would be taken off that
    // timer a second time at the next count.
    DateOfExit = DateOfGold = DateOfHeart = now;
    Write(Keys::DateOfExit, now);
    Write(Keys::DateOfGold, now);
    Write(Keys::DateOfHeart, now);
    PlayerPrefs::Save();
}

float InitScript::ConsumeElapsed(std::string& anchor) {
    const DateTime now = ServerTime::Now();
    const std::optional<DateTime> since = DateTime::Parse(anchor);
    // An anchor ahead of the clock gives 0 and stays where it is, so counting resumes when the
    // clock has passed it. Unreadable text has no such moment to wait for and is replaced by now.
    // Normally an anchor at second 100 read at second 160 gives 60, and the anchor moves to 160.
    if (!since || *since > now) {
        if (!since) anchor = now.ToString();
        return 0;
    }
    anchor = now.ToString();
    return static_cast<float>(now.seconds - since->seconds);
}

void InitScript::SetLifes(int value) {
    lifesValue = value;
    Write(Keys::Lifes, value);
    PlayerPrefs::Save();
}

bool InitScript::PlayAdd() {
    return Read(Keys::PlayAdd);
}

void InitScript::SetPlayAdd(bool value) {
    Write(Keys::PlayAdd, value);
    PlayerPrefs::Save();
}

// Each change starts from the saved balance, so a value written meanwhile by the backend's restore is
// kept by the next change instead of being overwritten with the one read at the start.
void InitScript::ReloadBalances() {
    // The limits are applied again on each reload, since the store may hold a value that did not
    // come from this class. Without them a negative saved balance would enter the next sum or
    // comparison.
    Gems = std::max(0, Read(Keys::Gems));
    lifesValue = std::clamp(Read(Keys::Lifes), 0, CapOfLife);
}

void InitScript::AddGems(int count) {
    ReloadBalances();
    Gems += count;
    Write(Keys::Gems, Gems);
    PlayerPrefs::Save();
    ReportGoldHeart("G", count);
}

bool InitScript::SpendGems(int count) {
    ReloadBalances();
    // A negative count is refused because subtracting it would raise the balance. The comparison
    // uses the freshly reloaded value: with 20 gems saved, a price of 25 returns false before any
    // sound, write or report, while a price of 20 is accepted and leaves 0.
    if (count < 0 || Gems < count) {
        Debug::LogWarning("InitScript: " + std::to_string(count) + " gems cannot be spent from " +
                          std::to_string(Gems));
        return false;
    }
    GUI::SoundBase::Play("cash");
    Gems -= count;
    Write(Keys::Gems, Gems);
    PlayerPrefs::Save();
    ReportGoldHeart("G", -count);
    return true;
}

void InitScript::SetGems(int count) {
    Gems = std::max(0, count);
    Write(Keys::Gems, Gems);
    PlayerPrefs::Save();
}

void InitScript::ShowGemsReward(int amount) {
    ShowRewardPopup("gems");
    AddGems(amount);
}

void InitScript::ShowRewardPopup(std::string_view picture) {
    GUI::MenuReference* menus = GUI::MenuReference::THIS.get();
    if (!menus || !menus->Reward) return;
    Platform::Transform& window = menus->Reward->transform();
    for (int i = 0; i < window.childCount(); ++i) {
        Platform::GameObject* child = window.GetChild(i)->gameObject();
        // Only children whose names begin with "Picture" are switched, so titles and buttons of
        // the window keep their state. For "gems" the child "Picturegems" is turned on and its
        // siblings of that prefix off. This is done before the window opens, so it appears with
        // the right picture.
        if (child->name().rfind("Picture", 0) == 0)
            child->SetActive(child->name() == "Picture" + std::string(picture));
    }
    menus->OpenWindow(menus->Reward, "Reward");
}

void InitScript::AddLife(int count) {
    ReloadBalances();
    // Lives beyond the cap are lost, not kept for later: with 4 lives and a cap of 5, adding 3
    // gives 5.
    lifesValue = std::min(lifesValue + count, CapOfLife);
    Write(Keys::Lifes, lifesValue);
    PlayerPrefs::Save();
    ReportGoldHeart("H", count);
}

void InitScript::SpendLife(int count) {
    ReloadBalances();
    if (lifesValue <= 0) return;
    lifesValue = std::max(0, lifesValue - count);
    Write(Keys::Lifes, lifesValue);
    PlayerPrefs::Save();
    ReportGoldHeart("H", -count);
}

void InitScript::RestoreLifes() {
    RestLifeTimer = 0;
    Write(Keys::RestLifeTimer, 0.0f);
    lifesValue = CapOfLife;
    Write(Keys::Lifes, lifesValue);
    PlayerPrefs::Save();
    ReportGoldHeart("H", lifesValue);
}

int InitScript::GetLife() {
    // SetLifes stores a count without looking at the cap, so the excess is removed here on the
    // first read and the corrected count is saved at once. Code that reads lifes() directly can
    // still see the uncut number until then.
    if (lifesValue > CapOfLife) SetLifes(CapOfLife);
    return lifesValue;
}

int InitScript::BoostCount(BoostType type) {
    return std::max(0, PlayerPrefs::GetInt(BoostTypeName(type)));
}

void InitScript::BuyBoost(BoostType type, int /*price*/, int count) {
    if (type == BoostType::None) return;
    PlayerPrefs::SetInt(BoostTypeName(type), BoostCount(type) + count);
    PlayerPrefs::Save();
    ReportBooster(type, count);
}

bool InitScript::SpendBoost(BoostType type) {
    const int owned = BoostCount(type);
    if (type == BoostType::None || owned < 1) {
        Debug::LogWarning("InitScript: no " + std::string(BoostTypeName(type)) + " boost to spend");
        return false;
    }
    PlayerPrefs::SetInt(BoostTypeName(type), owned - 1);
    PlayerPrefs::Save();
    ReportBooster(type, -1);
    return true;
}

// Adds 80 gems and two of each of the nine owned kinds, 18 boosts together. AddGems and BuyBoost
// each save and report on their own, so no further write is needed here.
void InitScript::VIPMemberReward() {
    AddGems(VipGems);
    for (int kind = 0; kind < OwnedBoostKinds; ++kind)
        BuyBoost(static_cast<BoostType>(kind), 0, VipBoostsPerKind);
}

bool InitScript::CanRewardAd() const {
    return AdsEvents::RewardedAds::IsLoaded();
}

bool InitScript::ShowGemsVideo() {
    return ShowGiftVideo(RestGoldTimer, DateOfGold, TotalTimeForRestGold(), RewardsType::GetGems);
}

bool InitScript::ShowLifesVideo() {
    return ShowGiftVideo(RestHeartTimer, DateOfHeart, TotalTimeForRestHeart(), RewardsType::GetLifes);
}

bool InitScript::ShowGiftVideo(double& coolDown, std::string& anchor, float length, RewardsType reward) {
    if (coolDown > 0 || !CanRewardAd()) return false;
    // The cool-down starts when the video is requested, not when it has been watched. The anchor
    // has to move along with it: one left 50 minutes behind would let 3000 seconds be taken off
    // the fresh period at the next count.
    coolDown = length;
    anchor = ServerTime::Now().ToString();
    currentReward = reward;
    RewardAdsSelect();
    return true;
}

void InitScript::RewardAdsSelect() {
    if (!CanRewardAd()) return;
    // The video ends at some later time, when this component may be gone, so the callback holds a
    // Ref and tests it. The name is copied now, but currentReward is read in ShowReward after the
    // video, so it has to keep its value while the video plays.
    Platform::Ref<InitScript> self = this;
    const std::string kind = _adName;
    AdsEvents::RewardedAds::Show([self, kind](bool watched) {
        if (watched && self) self->ShowReward(kind);
    });
}

void InitScript::ShowReward(std::string _adKind) {
    switch (currentReward) {
        case RewardsType::GetLifes:
            ShowRewardPopup("lifes");
            RestoreLifes();
            CloseWindow("LiveShop");
            break;
        case RewardsType::GetGems:
            ShowGemsReward(rewardedGems);
            CloseWindow("GemsShop");
            break;
        case RewardsType::GetGoAdd:
            // The flag is saved before the game is started because LevelManager::PrepareGame reads
            // it to add the earned moves or seconds to the level's limit. Set later, it would miss
            // the level it was earned for.
            SetPlayAdd(true);
            if (GUI::MenuReference::THIS && GUI::MenuReference::THIS->MenuPlay)
                GUI::MenuReference::THIS->MenuPlay->SetActive(false);
            if (GUI::GUIUtils::THIS) GUI::GUIUtils::THIS->StartGame();
            break;
        case RewardsType::FreeItem:
            // The level controller is looked up when the delay is over, not captured now, because
            // the scene can change in between. Without a controller or a current field nothing is
            // handed out.
            delayedCall(FreeItemDelay, [] {
                if (LevelManager::THIS && LevelManager::THIS->field())
                    LevelManager::THIS->field()->ChangeBonusItem(1);
            });
            break;
        case RewardsType::GetGoOn:
            if (GUI::MenuReference::THIS && GUI::MenuReference::THIS->PreFailed)
                if (auto* offer =
                        GUI::MenuReference::THIS->PreFailed->GetComponent<GUI::AnimationEventManager>())
                    offer->GoOnFailed();
            break;
        case RewardsType::FreeAction:
        case RewardsType::GetDaily:
            // The bonus wheel and the daily reward grant these themselves.
            Debug::Log("InitScript: the reward of a watched video for " +
                       std::to_string(static_cast<int>(currentReward)) +
                       " is granted by its window, which is not built yet");
            break;
    }
    // Each case above leaves the switch with a break, so a watched video is reported whichever
    // reward it was for, including those granted by their own windows.
    Report([kind = std::move(_adKind)](QEL::QELManager& backend) { return backend.QEL_UserADView(kind); });
}

void InitScript::PurchaseSucceded(std::string_view kind, std::string_view productName, int productNumber) {
    if (kind == "G") {
        GUI::SoundBase::Play("cash");
        AddGems(waitedPurchaseGems);
        waitedPurchaseGems = 0;
    } else if (kind == "P") {
        GUI::SoundBase::Play("cash");
        // Both parts of a package are multiplied by the event factor: 100 waiting gems and 2
        // waiting boosts at a factor of 2 give 200 gems and 4 boosts of each owned kind. The
        // waiting amounts are cleared after use so that a repeated call does not grant them again.
        AddGems(waitedPurchaseGems * _productEvent);
        waitedPurchaseGems = 0;
        for (int boost = 0; boost < OwnedBoostKinds; ++boost)
            BuyBoost(static_cast<BoostType>(boost), 0, waitedPurchaseBooster * _productEvent);
        waitedPurchaseBooster = 0;
    } else if (kind == "A") {
        Write(Keys::NoAd, "Y");
        PlayerPrefs::Save();
        waitedPurchaseBooster = 0;
    } else {
        Debug::LogError("InitScript: a purchase of unknown kind \"" + std::string(kind) +
                        "\" grants nothing");
        // Leaving here also skips the payment report below, so a purchase that granted nothing is
        // not reported as paid.
        return;
    }
    const std::string price = GUI::ShopCatalogue::Get().PriceText(productNumber);
    Report([name = std::string(productName), price](QEL::QELManager& backend) {
        return backend.QEL_UserPay(name, price);
    });
}

void InitScript::CloseWindow(std::string_view name) {
    GUI::MenuReference* menus = GUI::MenuReference::THIS.get();
    if (!menus) return;
    // Every name other than "LiveShop" selects the gem shop, so a further window needs its own
    // branch here.
    const GUI::MenuReference::WindowRef& window = name == "LiveShop" ? menus->LiveShop : menus->GemsShop;
    if (window) window->SetActive(false);
}

void InitScript::ShowRate() {
    Debug::Log("InitScript: the rating window is not built yet; no rating is asked for");
}

void InitScript::ShowProfile() {
    Debug::Log("InitScript: the profile prompt is not built yet; no profile window opens");
}

void InitScript::OpenMenuPlay(int num) {
    Write(Keys::OpenLevel, num);
    PlayerPrefs::Save();
    OpenLevelStartWindow(num);
}

void InitScript::OpenMissionMenuPlay(int num, std::string_view _missionKind) {
    GUI::SoundBase::Play("click");
    Write(Keys::MissionLevel, _missionKind);
    // The main-map level is set aside only when none is held yet. From main level 12, opening
    // mission level 3 and then 4 leaves the copy at 12; copying each time would replace it with 3.
    // GotoBasicLevel puts 12 back and clears the copy for the next visit to a mission.
    if (Read(Keys::CopyOpenLevel) == 0) Write(Keys::CopyOpenLevel, Read(Keys::OpenLevel));
    Write(Keys::OpenLevel, num);
    PlayerPrefs::Save();
    OpenLevelStartWindow(num);
}

void InitScript::GotoBasicLevel() {
    if (const int copy = Read(Keys::CopyOpenLevel); copy != 0) {
        Write(Keys::OpenLevel, copy);
        openLevel = copy;
        Write(Keys::CopyOpenLevel, 0);
    }
    Write(Keys::MissionLevel, "");
    PlayerPrefs::Save();
}

void InitScript::OnLevelClicked(int level) {
    if (const GUI::MenuReference* menus = GUI::MenuReference::THIS.get())
        for (const GUI::MenuReference::WindowRef* window :
             {&menus->MenuPlay, &menus->GemsShop, &menus->LiveShop})
            if (*window && (*window)->activeSelf()) return;
    GUI::SoundBase::Play("click");
    OpenMenuPlay(level);
}

void InitScript::OnLevelReached(int level, std::string_view missionKind) {
    const int stored = Read(Keys::OpenLevel);
    if (missionKind.empty()) {
        if (CrosssceneData::openNextLevel && level <= CrosssceneData::totalLevels) OpenMenuPlay(stored);
        return;
    }
    // "MissionA" .. "MissionT" are the twenty mission kinds.
    constexpr std::string_view prefix = "Mission";
    const bool known = missionKind.size() == prefix.size() + 1 && missionKind.starts_with(prefix) &&
                       missionKind.back() >= 'A' && missionKind.back() <= 'T';
    // The last letter gives the index into totalMissionLevels, so "MissionA" is 0 and "MissionC"
    // is 2. An unknown kind also yields 0, but the test of known below keeps it from being used.
    // The list may be shorter than the twenty kinds, hence the separate check against its size.
    const auto index = known ? static_cast<std::size_t>(missionKind.back() - 'A') : 0;
    if (known && CrosssceneData::openNextLevel && index < totalMissionLevels.size() &&
        level <= totalMissionLevels[index])
        OpenMissionMenuPlay(stored, missionKind);
    else
        MissionLevelOpen();
}

void InitScript::MissionLevelOpen() {
    Platform::GameObject* canvas = Platform::GameObject::Find("CanvasGlobal");
    Platform::Transform* window = canvas ? canvas->transform().Find("MissionLevel") : nullptr;
    if (!window) {
        Debug::Log("InitScript: the mission window is not built yet");
        return;
    }
    window->gameObject()->SetActive(true);
}

// A level whose description cannot be loaded gets no start window: its Play would start nothing.
void InitScript::OpenLevelStartWindow(int num) {
    bool loaded = false;
    if (LevelManager::THIS) {
        LevelManager::THIS->MenuPlayEvent();
        // LoadLevel takes its number from the stored OpenLevel, not from num, so both callers
        // write that key before coming here. While the state is Map this loads the level's data
        // without building fields; those are made when play is prepared.
        loaded = LevelManager::THIS->LoadLevel();
    }
    openLevel = num;
    CrosssceneData::openNextLevel = false;
    if (loaded && GUI::MenuReference::THIS)
        GUI::MenuReference::THIS->OpenWindow(GUI::MenuReference::THIS->MenuPlay, "MenuPlay");
}

// An unknown mode matches no branch and leaves the current orientations as they are.
void InitScript::ScreenDirectApply(std::string_view _mode) {
    if (_mode == "PORTRAIT")
        allowedOrientations = {true, true, false, false};
    else if (_mode == "AUTO")
        allowedOrientations = {true, true, true, true};
    else if (_mode == "LANDSCAPE")
        allowedOrientations = {false, false, true, true};
}

std::string InitScript::GetLevelKey(int level) {
    return LevelStarsKey(level);
}

void InitScript::SaveLevelStarsCount(int level, int starsCount) {
    Debug::Log("Stars count " + std::to_string(starsCount) + " of level " + std::to_string(level) +
               " saved.");
    PlayerPrefs::SetInt(GetLevelKey(level), starsCount);
}

void InitScript::delayedCall(float sec, std::function<void()> action) {
    // An empty function is turned away now, since calling it after the wait would throw.
    // DelayedCall takes its action by value, which keeps it alive in the routine while the
    // caller's own copy is long gone.
    if (!action) return;
    StartCoroutine(DelayedCall(sec, std::move(action)));
}

Platform::Routine InitScript::DelayedCall(float sec, std::function<void()> action) {
    co_await Platform::WaitForSeconds(sec);
    action();
}

// Static members keep their values when the component is destroyed, so a second game in the same
// process would start with the balances, timers and dates of the first. A new static that holds
// player state has to be reset here as well.
void InitScript::ResetStatics() {
    Instance = {};
    openLevel = 0;
    Gems = 0;
    RestLifeTimer = 0;
    RestGoldTimer = 0;
    RestHeartTimer = 0;
    DateOfExit.clear();
    DateOfGold.clear();
    DateOfHeart.clear();
    waitedPurchaseGems = 0;
    waitedPurchaseBooster = 0;
    _psi_avatar = 0;
    lifesValue = 0;
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("InitScript", [] { InitScript::ResetStatics(); });

}  // namespace

}  // namespace Brisvale::Scripts::Core
