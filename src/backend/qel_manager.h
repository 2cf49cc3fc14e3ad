// The client of the maker's backend, which mirrors the player's progress. One instance lives for the
// whole run.
#pragma once

#include <map>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::QEL {

// Every operation is a routine the caller starts on itself (`StartCoroutine(QELManager::Instance->
// QEL_VersionCheck())`): it sends one request, waits for the reply without holding the frame, applies
// it and ends; if the caller goes first (a scene change) the reply is dropped. A transport error, or a
// reply that is not the JSON the operation reads, ends the routine with one log line and nothing
// applied. Without a backend address every operation takes its error path at once.
class QELManager : public Platform::Component {
public:
    static inline Platform::Ref<QELManager> Instance;
    // The backend base URL, ending in "/"; empty: play offline.
    static inline std::string HTTP_IP_VerCheck;
    static inline std::string _gameVer;
    // The player's rank per level, from QEL_UserLevelInfo.
    static inline std::map<int, int> myLevelRank;

    // "Y" once the backend reported this device as black-listed; never cleared during the run.
    std::string _blackListUser;

    // `address` with a trailing "/" added when missing; "" stays "" (offline).
    static void SetBaseUrl(std::string address);
    // The server-time address on the backend's host, "games/Server_Time.asp" under the base URL (the
    // scripts are under its "games/PZ/"); "" when offline.
    static std::string ServerTimeUrl();

    virtual Platform::Routine QEL_VersionCheck();
    virtual Platform::Routine QEL_UserCreate();
    // `_gUserName` empty when the game services gave none.
    virtual Platform::Routine QEL_UserCheckAndProcess2(std::string _gUserID, std::string _gUserName);
    // `_kind` "G" gems, "I" boosts, "S" opened level, "L" stars and scores.
    virtual Platform::Routine QEL_UserInfoRestore(std::string _kind);
    // `_isFail` "n" after a won level, "y" for a lost mission level closed from the failure window.
    virtual Platform::Routine QEL_UserLevelScoreStarSave(int _level, int _star, int _score,
                                                         std::string _isFail);
    // A change of gems ("G") or lives ("H"): the signed change, or the new total after a refill.
    virtual Platform::Routine QEL_UserGoldHeartSave(std::string _kind, int _cnt);
    // A change of an owned boost, by the boost kind's name.
    virtual Platform::Routine QEL_UserBoosterSave(std::string _itemName, int _itemCnt);
    virtual Platform::Routine QEL_UserLevelRank2(int _level, Platform::Ref<Platform::Component> _selfTran);
    virtual Platform::Routine QEL_UserCooponInput(std::string _cooponNum,
                                                  Platform::Ref<Platform::Component> ReturnMessage);
    virtual void CoopenReward(int _rewardID, int _rewardCnt);
    virtual Platform::Routine QEL_UserNameUpdate(std::string _userName,
                                                 Platform::Ref<Platform::Component> ReturnMessage);
    virtual Platform::Routine QEL_UserAvatarUpdate(int _avatar);
    // `_kind` "level", "score" or "star".
    virtual Platform::Routine QEL_UserScoreRank(std::string _kind,
                                                Platform::Ref<Platform::Component> _selfTran);
    // A completed store purchase: the product id and the price text.
    virtual Platform::Routine QEL_UserPay(std::string p_name, std::string p_price);
    virtual Platform::Routine QEL_UserTotalScoreStarLevel();
    // `_selfTran`: the map avatar that shows the rank.
    virtual Platform::Routine QEL_UserRankPercentInfo(Platform::Ref<Platform::Component> _selfTran);
    virtual Platform::Routine QEL_UserBlackListCheck();
    // Started by the manager itself; never ends: the maintenance check every 61 s.
    Platform::Routine ServerCheckRepeat();
    virtual Platform::Routine QEL_ServerCheck_S();
    virtual Platform::Routine QEL_UserRivalInfo(int _level, Platform::Ref<Platform::Component> _selfTran);
    // A rewarded advertisement watched to its end.
    virtual Platform::Routine QEL_UserADView(std::string _kind);
    virtual Platform::Routine QEL_Notice(Platform::Ref<Platform::Component> _selfTran);
    virtual Platform::Routine QEL_NoticeTop(Platform::Ref<Platform::Component> _selfTran);
    // The player's results per level, asked for with the account id.
    virtual Platform::Routine QEL_UserLevelInfo(std::string your_id);
    virtual Platform::Routine QEL_MissionLevelInfo(std::string _kind,
                                                   Platform::Ref<Platform::Component> _selfTran);
    virtual Platform::Routine QEL_UserMissinoLevelReward(std::string _kind,
                                                         Platform::Ref<Platform::Component> _selfTran);
    // No flow of the game starts these; they send their requests and read nothing.
    virtual Platform::Routine QEL_GameSetting(std::string _kind);
    virtual Platform::Routine QEL_UserProfileInfo();
    virtual Platform::Routine QEL_UserTotalStar2();
    virtual Platform::Routine QEL_UserStarLevelCheck();

    // The maintenance window check of one cycle: opens or closes the scene's window on the stored dates.
    static void EvaluateServerCheck();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Brisvale::Scripts::QEL
