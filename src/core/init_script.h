// The player's economy: gems, lives and their refill timer, owned boosts, the advertisement cool-downs,
// the rewards of advertisements and purchases, and the opening of the level start window from the map.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/boost_type.h"
#include "core/rewards_type.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::Core {

// Every change of gems, lives or boosts is written to the preference store at once and then reported
// to the backend. Balances never go below zero: spending more than there is does nothing.
class InitScript : public Platform::Component {
public:
    static inline Platform::Ref<InitScript> Instance;
    static inline int openLevel = 0;  // the level last opened in the level start window
    static inline int Gems = 0;
    // Seconds until the next life, and until the gem and the life advertisements are offered again.
    // Saved as floats; counted in doubles, since a float loses about a second an hour to the frame
    // steps taken off it.
    static inline double RestLifeTimer = 0;
    static inline double RestGoldTimer = 0;
    static inline double RestHeartTimer = 0;
    // Server time, as text, up to which the life, gem and heart timers have been counted.
    static inline std::string DateOfExit;
    static inline std::string DateOfGold;
    static inline std::string DateOfHeart;
    static inline int waitedPurchaseGems = 0;     // gems of the store purchase in progress
    static inline int waitedPurchaseBooster = 0;  // boosts per kind of the store purchase in progress
    static inline int _psi_avatar = 0;

    RewardsType currentReward = RewardsType::GetLifes;
    int CapOfLife = 5;
    float TotalTimeForRestLifeHours = 0, TotalTimeForRestLifeMin = 15, TotalTimeForRestLifeSec = 0;
    float TotalTimeForRestGoldHours = 0, TotalTimeForRestGoldMin = 60, TotalTimeForRestGoldSec = 0;
    float TotalTimeForRestHeartHours = 0, TotalTimeForRestHeartMin = 60, TotalTimeForRestHeartSec = 0;
    int FirstGems = 20;
    int ShowRateEvery = 0;  // levels between rating prompts; 0 never prompts
    std::string RateURL, RateURLIOS;
    int rewardedGems = 5;
    bool losingLifeEveryGame = false;  // a won level keeps the life it cost
    int _preFailCnt = 0;
    std::vector<std::string> AvatarImg;  // sprite names of the avatar pictures
    std::vector<int> acchievementRewad, achievementsStarRewad;
    std::string _adRewardKind, _adName;
    int _starSum = 0;
    int _productEvent = 1;  // multiplier of package purchases during a sales event
    std::vector<int> _levelEvents, totalMissionLevels, MissionLevelRewardCoin, MissionLevelRewardMulti;
    // The orientations ScreenDirectApply allows.
    struct Orientations {
        bool portrait = true, portraitUpsideDown = true, landscapeLeft = false, landscapeRight = false;
        bool operator==(const Orientations&) const = default;
    };
    Orientations allowedOrientations;

    // Seconds: the life period and the two advertisement cool-downs.
    float TotalTimeForRestLife() const;
    float TotalTimeForRestGold() const;
    float TotalTimeForRestHeart() const;

    static int lifes() { return lifesValue; }
    // Stores the count as it is (the backend's restore and tests); GetLife cuts it to the cap.
    static void SetLifes(int value);
    // Extra moves or seconds earned by an advertisement for the next level start.
    static bool PlayAdd();
    static void SetPlayAdd(bool value);

    void AddGems(int count);
    // False, with nothing spent, when there are fewer gems than `count`.
    bool SpendGems(int count);
    // No report: the backend already holds this value.
    void SetGems(int count);
    virtual void ShowGemsReward(int amount);

    void AddLife(int count);
    // Does nothing at 0 lives; never goes below 0.
    void SpendLife(int count);
    void RestoreLifes();
    int GetLife();

    static int BoostCount(BoostType type);
    // The price is paid by the caller.
    void BuyBoost(BoostType type, int price, int count);
    // False, with nothing spent, when none of that kind is owned.
    bool SpendBoost(BoostType type);
    void VIPMemberReward();

    // The gift videos of the gem and life shops: offered only when a video is loaded and the gift's
    // cool-down has run out, which then starts again. False when not offered.
    bool ShowGemsVideo();
    bool ShowLifesVideo();
    // A rewarded advertisement for `currentReward`; nothing when none is loaded.
    void RewardAdsSelect();
    bool CanRewardAd() const;
    // A rewarded advertisement of `_adKind` was watched to its end: grant `currentReward`.
    void ShowReward(std::string _adKind);
    // A completed store purchase of `kind` "G" (gems), "P" (package) or "A" (no advertisements).
    void PurchaseSucceded(std::string_view kind, std::string_view productName, int productNumber);

    virtual void ShowRate();
    virtual void ShowProfile();

    void OpenMenuPlay(int num);
    void OpenMissionMenuPlay(int num, std::string_view _missionKind);
    void GotoBasicLevel();
    // A level of the map was tapped: ignored while the level start window or a shop is open.
    void OnLevelClicked(int level);
    // The map's marker reached `level` (of mission kind `missionKind`, "" for the main map).
    void OnLevelReached(int level, std::string_view missionKind);
    void MissionLevelOpen();
    void ScreenDirectApply(std::string_view _mode);
    void SaveLevelStarsCount(int level, int starsCount);
    static std::string GetLevelKey(int level);
    void delayedCall(float sec, std::function<void()> action);

    // Seconds of server time since `anchor`, never negative (a clock set back gives nothing); the anchor
    // moves to now, so the same time is never counted twice. An empty or unreadable anchor gives 0.
    static float ConsumeElapsed(std::string& anchor);
    // The three timers and their dates as they are now, saved; `onlyRunning` leaves timers at 0 alone.
    void SaveTimers(bool onlyRunning);

    // Every static of the player state back to its first value (registered with Platform::StaticResets).
    static void ResetStatics();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The reward pop-up with the picture of what was given ("gems", "lifes").
    virtual void ShowRewardPopup(std::string_view picture);

private:
    void LoadBalances();
    void ReloadBalances();
    void LoadTimers();
    void FirstLaunch();
    void AvatarRandomSelect();
    bool ShowGiftVideo(double& coolDown, std::string& anchor, float length, RewardsType reward);
    void OpenLevelStartWindow(int num);
    void CloseWindow(std::string_view name);
    Platform::Routine DelayedCall(float sec, std::function<void()> action);

    static inline int lifesValue = 0;
};

}  // namespace Brisvale::Scripts::Core
