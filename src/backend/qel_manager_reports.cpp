// The backend client's reports of the player's state: level results, gems, lives, boosts, avatar,
// purchases and advertisements, and the totals sent on to the game services.
#include "ads/gpgs_manager.h"
#include "backend/qel_exchange.h"
#include "backend/qel_manager.h"
#include "core/init_script.h"
#include "core/level_manager.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"

namespace Brisvale::Scripts::QEL {

// Sends one level result, unless the level is being played as a test, in which case nothing leaves
// the device. After a won ordinary level it follows up with the request for the new totals.
Platform::Routine QELManager::QEL_UserLevelScoreStarSave(int _level, int _star, int _score,
                                                         std::string _isFail) {
    if (Core::LevelManager::THIS && Core::LevelManager::THIS->testByPlay) co_return;
    Platform::HttpClient::FormFields form{{"id", QELIdentity()},
                                          {"level", std::to_string(_level)},
                                          {"star", std::to_string(_star)},
                                          {"score", std::to_string(_score)},
                                          {"isFail", _isFail}};
    // Must run before the form is moved away below: for a mission level it appends `level_kind` as
    // the sixth field.
    std::string script = QELLevelScript("games/PZ/PZ_UserLevelStarScoreSave_SIU.asp",
                                        "games/PZ/PZ_UserMissionLevelStarScoreSave_SIU.asp", form);
    QELExchange exchange;
    co_await QELPost(std::move(script), std::move(form), exchange);
    if (exchange.failed()) {
        exchange.LogDbError();
        co_return;
    }
    if (!exchange.Reply("QEL_UserLevelScoreStarSave").ok()) co_return;
    // The totals are asked for only after the backend has answered the save, so the sums can
    // include this result. They run on the manager so that they survive the caller, which may
    // leave once the level is over.
    if (_isFail == "n" && !QELMissionLevelPlaying() && Instance)
        Instance->StartCoroutine(Instance->QEL_UserTotalScoreStarLevel());
}

// The count goes out with its sign, so spending one life is sent as "-1".
Platform::Routine QELManager::QEL_UserGoldHeartSave(std::string _kind, int _cnt) {
    Platform::HttpClient::FormFields form{
        {"id", QELIdentity()}, {"kind", _kind}, {"cnt", std::to_string(_cnt)}};
    co_await QELSendUnread("games/PZ/PZ_UserCoreUpdate_U.asp", std::move(form), true);
}

Platform::Routine QELManager::QEL_UserBoosterSave(std::string _itemName, int _itemCnt) {
    Platform::HttpClient::FormFields form{
        {"id", QELIdentity()}, {"item_name", _itemName}, {"item_count", std::to_string(_itemCnt)}};
    co_await QELSendUnread("games/PZ/PZ_UserBoosterSave_UI.asp", std::move(form), true);
}

Platform::Routine QELManager::QEL_UserAvatarUpdate(int _avatar) {
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}, {"avatar", std::to_string(_avatar)}};
    co_await QELSendUnread("games/PZ/PZ_UserAvatarUpdate_US.asp", std::move(form), true);
}

// The reply is ignored and a failure is not logged either, so the caller cannot learn from this
// routine whether the purchase was recorded.
Platform::Routine QELManager::QEL_UserPay(std::string p_name, std::string p_price) {
    Platform::HttpClient::FormFields form{
        {"id", QELIdentity()}, {"p_name", p_name}, {"p_price", p_price}, {"p_kind", "Google"}};
    co_await QELSendUnread("games/PZ/PZ_UserPay_I.asp", std::move(form), false);
}

Platform::Routine QELManager::QEL_UserADView(std::string _kind) {
    Platform::HttpClient::FormFields form{{"kind", _kind}, {"id", QELIdentity()}};
    co_await QELSendUnread("games/PZ/PZ_UserADView2_I.asp", std::move(form), false);
}

// Fetches the player's sums and passes them on to the local player state and the game services.
Platform::Routine QELManager::QEL_UserTotalScoreStarLevel() {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}};
    co_await QELPost("games/PZ/PZ_UserTotalScore_S.asp", std::move(form), exchange);
    if (exchange.failed()) {
        exchange.LogDbError();
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_UserTotalScoreStarLevel");
    if (!reply.ok() || reply.RowCount() == 0) co_return;
    // All three values are read and checked before either receiver gets one, so a partly readable
    // reply reaches neither.
    const int star_sum = reply.Int(0, "star_sum");
    const int score_sum = reply.Int(0, "score_sum");
    const int level_id = reply.Int(0, "level_id");
    if (!reply.Check("QEL_UserTotalScoreStarLevel")) co_return;
    // The two receivers are independent: if one does not exist, the other is still served. Mind
    // the order of ReportScore: score, stars, level.
    if (Core::InitScript::Instance) Core::InitScript::Instance->_starSum = star_sum;
    if (AdsEvents::GPGSManager::instance)
        AdsEvents::GPGSManager::instance->ReportScore(score_sum, star_sum, level_id);
}

}  // namespace Brisvale::Scripts::QEL
