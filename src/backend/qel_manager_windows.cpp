// The backend client's window operations: leaderboards, ranks, rivals, notices, coupons, names and
// missions, each answered to the window that asked.
#include <algorithm>
#include <array>

#include "backend/qel_exchange.h"
#include "backend/qel_manager.h"
#include "backend/qel_views.h"
#include "core/init_script.h"
#include "core/preference_keys.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"

namespace Brisvale::Scripts::QEL {

using Platform::Component;
using Platform::Ref;

namespace {

constexpr const char* NetworkFailedText = "네트워크 연결 실패";
// Passed to ShowMyRank in place of a rank when the backend has none to give.
constexpr int NoRank = 99999999;
constexpr int CouponPairs = 4;

// Gives null both when the component is gone and when it is of another kind, and callers treat the
// two alike. They look the view up after the wait, because the window may have closed while the
// request was out.
template <class View>
View* ViewOf(const Ref<Component>& target) {
    return dynamic_cast<View*>(target.get());
}

// Keeps a reply from overrunning the window: 10 rows for 7 slots give 7, 3 rows give 3.
std::size_t RowsFor(const QELReply& reply, const QELSlotView& view) {
    return std::min(reply.RowCount(), view.SlotCount());
}

void ShowNoRank(const Ref<Component>& target) {
    if (auto* avatar = ViewOf<QELMapAvatarView>(target)) avatar->ShowMyRank(NoRank);
}

}  // namespace

// Fills the leaderboard of one level. The window is touched only when every row shown could be
// read; otherwise it keeps what it had.
Platform::Routine QELManager::QEL_UserLevelRank2(int _level, Ref<Component> _selfTran) {
    Platform::HttpClient::FormFields form{{"level_id", std::to_string(_level)}, {"id", QELIdentity()}};
    // Has to come before the form is moved into the request, because a mission level adds a field
    // to it.
    std::string script =
        QELLevelScript("games/PZ/PZ_UserLevelRank2_S.asp", "games/PZ/PZ_UserMissionLevelRank_S.asp", form);
    QELExchange exchange;
    co_await QELPost(std::move(script), std::move(form), exchange);
    if (exchange.failed()) {
        exchange.LogDbError();
        co_return;
    }
    auto* view = ViewOf<QELLevelRankView>(_selfTran);
    QELReply reply = exchange.Reply("QEL_UserLevelRank2");
    if (!view || !reply.ok() || reply.RowCount() == 0) co_return;
    // Sized once to the smaller of rows and slots; surplus rows are never read, so a fault in them
    // does no harm.
    std::vector<LevelRankRow> rows(RowsFor(reply, *view));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].level_rank = reply.Int(i, "level_rank");
        rows[i].id = reply.Text(i, "id");
        rows[i].gg_id = reply.Text(i, "gg_id");
        rows[i].name = reply.Text(i, "name");
        rows[i].level_score = reply.Int(i, "level_score");
        rows[i].avatar = reply.Int(i, "avatar");
    }
    if (reply.Check("QEL_UserLevelRank2")) view->ShowLevelRanks(rows);
}

// Redeems a coupon. The rewards are granted even if the profile window has closed meanwhile; only
// the message needs the window.
Platform::Routine QELManager::QEL_UserCooponInput(std::string _cooponNum, Ref<Component> ReturnMessage) {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}, {"coopon_num", _cooponNum}};
    co_await QELPost("games/PZ/PZ_UserCooponInfoAndReward_SI.asp", std::move(form), exchange);
    auto* profile = ViewOf<QELProfileView>(ReturnMessage);
    if (exchange.failed()) {
        if (profile) profile->ReturnCouponCheckMessage("DB_Error");
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_UserCooponInput");
    if (!reply.ok() || reply.RowCount() == 0) co_return;
    const std::string message = reply.Text(0, "result_msg");
    const std::string pay = reply.Text(0, "result_reward_yn");
    // Starts as zeros, and the grant below demands a count of at least 1, so a pair that is not
    // filled grants nothing.
    std::array<std::pair<int, int>, CouponPairs> rewards{};
    if (pay == "y")
        for (int pair = 0; pair < CouponPairs; ++pair) {
            // The reply's fields count from 1: pair 0 reads reward_id_1 and reward_cnt_1, pair 3
            // reads reward_id_4 and reward_cnt_4.
            const std::string number = std::to_string(pair + 1);
            rewards[pair] = {reply.Int(0, "reward_id_" + number), reply.Int(0, "reward_cnt_" + number)};
        }
    if (!reply.Check("QEL_UserCooponInput")) co_return;
    // Nothing is granted until all four pairs have passed the check, so a broken reply cannot pay
    // out half a coupon. The pairs (1, 50), (4, 2), (0, 0), (0, 0) give 50 gems and two of boost
    // kind 1.
    if (pay == "y")
        for (const auto& [id, count] : rewards)
            if (count >= 1) CoopenReward(id, count);
    if (profile) profile->ReturnCouponCheckMessage(message);
}

// Does not look at the count itself; the coupon routine filters out counts below 1 before it
// calls.
void QELManager::CoopenReward(int _rewardID, int _rewardCnt) {
    // 1 gems, 2 lives, 3 to 11 the boosts in their order; anything else is no reward.
    if (_rewardID < 1 || _rewardID > 11) return;
    auto* economy = Core::InitScript::Instance.get();
    if (!economy) {
        Platform::Debug::LogError("CoopenReward: no player state to grant reward " +
                                  std::to_string(_rewardID) + " x" + std::to_string(_rewardCnt) + " to");
        return;
    }
    // Ids 3 to 11 less 3 become the boost kinds 0 to 8, so reordering Core::BoostType would change
    // what existing coupons pay.
    if (_rewardID == 1)
        economy->AddGems(_rewardCnt);
    else if (_rewardID == 2)
        economy->AddLife(_rewardCnt);
    else
        economy->BuyBoost(static_cast<Core::BoostType>(_rewardID - 3), 0, _rewardCnt);
}

// The window gets one of three answers: "DB_Error" when the request failed, the backend's own
// text, or an empty string when the reply had no rows or could not be read.
Platform::Routine QELManager::QEL_UserNameUpdate(std::string _userName, Ref<Component> ReturnMessage) {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}, {"name", _userName}};
    co_await QELPost("games/PZ/PZ_UserNameUpdate_US.asp", std::move(form), exchange);
    auto* profile = ViewOf<QELProfileView>(ReturnMessage);
    if (exchange.failed()) {
        exchange.LogDbError();
        if (profile) profile->ReturnNameChageMessage("DB_Error");
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_UserNameUpdate");
    std::string result;
    // An empty reply must not be asked for row 0, so `result` simply stays empty then.
    if (reply.ok() && reply.RowCount() > 0) result = reply.Text(0, "result");
    // The window always hears back, so its name button comes back even on a reply it cannot read.
    if (!reply.Check("QEL_UserNameUpdate")) result.clear();
    if (profile) profile->ReturnNameChageMessage(result);
}

// `_kind` goes to the backend as `rank_kind` and comes back to the view with the rows, which tells
// it which ranking they belong to.
Platform::Routine QELManager::QEL_UserScoreRank(std::string _kind, Ref<Component> _selfTran) {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"rank_kind", _kind}, {"id", QELIdentity()}};
    co_await QELPost("games/PZ/PZ_UserRank2_S.asp", std::move(form), exchange);
    if (exchange.failed()) {
        Platform::Debug::LogError(NetworkFailedText);
        co_return;
    }
    auto* view = ViewOf<QELScoreRankView>(_selfTran);
    QELReply reply = exchange.Reply("QEL_UserScoreRank");
    if (!view || !reply.ok() || reply.RowCount() == 0) co_return;
    std::vector<ScoreRankRow> rows(RowsFor(reply, *view));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].user_rank = reply.Int(i, "user_rank");
        rows[i].id = reply.Text(i, "id");
        rows[i].name = reply.Text(i, "name");
        rows[i].score_sum = reply.Int(i, "score_sum");
        rows[i].level_id = reply.Int(i, "level_id");
        rows[i].star_sum = reply.Int(i, "star_sum");
        rows[i].avatar = reply.Int(i, "avatar");
    }
    // The view is called once with the complete list, never row by row.
    if (reply.Check("QEL_UserScoreRank")) view->ShowScoreRanks(_kind, rows);
}

// A failed request and a reply without rows both show the no-rank value. A reply that cannot be
// read leaves the avatar as it is.
Platform::Routine QELManager::QEL_UserRankPercentInfo(Ref<Component> _selfTran) {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}};
    co_await QELPost("games/PZ/PZ_UserRankPercent_S.asp", std::move(form), exchange);
    if (exchange.failed()) {
        ShowNoRank(_selfTran);
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_UserRankPercentInfo");
    if (!reply.ok()) co_return;
    if (reply.RowCount() == 0) {
        ShowNoRank(_selfTran);
        co_return;
    }
    const int rank = reply.Int(0, "my_rank");
    if (!reply.Check("QEL_UserRankPercentInfo")) co_return;
    if (auto* avatar = ViewOf<QELMapAvatarView>(_selfTran)) avatar->ShowMyRank(rank);
}

// Both rivals come in a single row and are shown together; one unreadable field drops the pair.
Platform::Routine QELManager::QEL_UserRivalInfo(int _level, Ref<Component> _selfTran) {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}, {"level", std::to_string(_level)}};
    co_await QELPost("games/PZ/PZ_UserRivalInfo_S.asp", std::move(form), exchange);
    if (exchange.failed()) {
        Platform::Debug::LogError(NetworkFailedText);
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_UserRivalInfo");
    if (!reply.ok() || reply.RowCount() == 0) co_return;
    RivalPair rivals;
    rivals.rival_up_avatar = reply.Int(0, "rival_up_avatar");
    rivals.rival_up_id = reply.Text(0, "rival_up_id");
    rivals.rival_up_level = reply.Int(0, "rival_up_level");
    rivals.rival_down_avatar = reply.Int(0, "rival_down_avatar");
    rivals.rival_down_id = reply.Text(0, "rival_down_id");
    rivals.rival_down_level = reply.Int(0, "rival_down_level");
    if (!reply.Check("QEL_UserRivalInfo")) co_return;
    if (auto* avatar = ViewOf<QELMapAvatarView>(_selfTran)) avatar->ShowMapRivalAvatar(rivals);
}

Platform::Routine QELManager::QEL_Notice(Ref<Component> _selfTran) {
    QELExchange exchange;
    // An empty form still makes this a POST, since QELPost always hands over a form; only QELGet
    // sends a GET.
    Platform::HttpClient::FormFields form{};
    co_await QELPost("games/PZ/PZ_Notice_S.asp", std::move(form), exchange);
    if (exchange.failed()) {
        Platform::Debug::LogError(NetworkFailedText);
        co_return;
    }
    auto* view = ViewOf<QELNoticeView>(_selfTran);
    QELReply reply = exchange.Reply("QEL_Notice");
    // Zero rows are not an exit here, unlike in the rank lists: the view is then called with an
    // empty list and can clear itself.
    if (!view || !reply.ok()) co_return;
    std::vector<NoticeRow> rows(RowsFor(reply, *view));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].notice_id = reply.Int(i, "notice_id");
        rows[i].notice_title_kor = reply.Text(i, "notice_title_kor");
        rows[i].create_date = reply.Text(i, "create_date");
        rows[i].notice_contents_kor = reply.Text(i, "notice_contents_kor");
    }
    if (reply.Check("QEL_Notice")) view->ShowNotices(rows);
}

// Decides between showing and hiding the notice bar by comparing the backend's notice id with the
// stored one.
Platform::Routine QELManager::QEL_NoticeTop(Ref<Component> _selfTran) {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{};
    co_await QELPost("games/PZ/PZ_NoticeTop_S.asp", std::move(form), exchange);
    if (exchange.failed()) {
        Platform::Debug::LogError(NetworkFailedText);
        co_return;
    }
    auto* bar = ViewOf<QELNoticeTopView>(_selfTran);
    QELReply reply = exchange.Reply("QEL_NoticeTop");
    if (!bar || !reply.ok()) co_return;
    // No notice at all hides the bar, which is not the same as a faulty reply: that leaves the bar
    // alone.
    if (reply.RowCount() == 0) {
        bar->NoticeTopDisable();
        co_return;
    }
    const int id = reply.Int(0, "notice_id");
    const std::string title = reply.Text(0, "notice_title_kor");
    if (!reply.Check("QEL_NoticeTop")) co_return;
    // Only a notice newer than the stored id is shown: with 12 stored, id 13 enables the bar,
    // while 12 or 11 disables it.
    if (Core::Read(Core::PreferenceKeys::QelNotice) < id)
        bar->NoticeTopEnable(id, title);
    else
        bar->NoticeTopDisable();
}

// A failed request ends without a log line and without telling the window.
Platform::Routine QELManager::QEL_MissionLevelInfo(std::string _kind, Ref<Component> _selfTran) {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"level_kind", _kind}, {"id", QELIdentity()}};
    co_await QELPost("games/PZ/PZ_UserMissionLevel_S.asp", std::move(form), exchange);
    if (exchange.failed()) co_return;
    auto* mission = ViewOf<QELMissionView>(_selfTran);
    QELReply reply = exchange.Reply("QEL_MissionLevelInfo");
    if (!mission || !reply.ok()) co_return;
    if (reply.RowCount() == 0) {
        // No row is a valid answer: it is reported as level 0 with the reward not collected.
        mission->MissionObjectCheck(0, "n");
        co_return;
    }
    const int level = reply.Int(0, "level_id");
    const std::string collected = reply.Text(0, "reward_yn");
    if (reply.Check("QEL_MissionLevelInfo")) mission->MissionObjectCheck(level, collected);
}

// Asks for the reward of a mission and passes the outcome to the window as text: "error" for a
// failed request, "no" for a reply without rows, otherwise the backend's `result`.
Platform::Routine QELManager::QEL_UserMissinoLevelReward(std::string _kind, Ref<Component> _selfTran) {
    QELExchange exchange;
    Platform::HttpClient::FormFields form{{"level_kind", _kind}, {"id", QELIdentity()}};
    co_await QELPost("games/PZ/PZ_UserMissionLevelReward_I.asp", std::move(form), exchange);
    auto* mission = ViewOf<QELMissionView>(_selfTran);
    // Tested before the failure, because each outcome below is delivered through this window and
    // has no other receiver.
    if (!mission) co_return;
    if (exchange.failed()) {
        mission->MissionLevelReward_Return("error");
        co_return;
    }
    QELReply reply = exchange.Reply("QEL_UserMissinoLevelReward");
    if (!reply.ok()) co_return;
    if (reply.RowCount() == 0) {
        mission->MissionLevelReward_Return("no");
        co_return;
    }
    const std::string result = reply.Text(0, "result");
    if (reply.Check("QEL_UserMissinoLevelReward")) mission->MissionLevelReward_Return(result);
}

Platform::Routine QELManager::QEL_GameSetting(std::string _kind) {
    Platform::HttpClient::FormFields form{{"kind", _kind}};
    co_await QELSendUnread("games/PZ/PZ_Setting_S.asp", std::move(form), true);
}

Platform::Routine QELManager::QEL_UserProfileInfo() {
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}};
    co_await QELSendUnread("games/PZ/PZ_UserProfileInfo_S.asp", std::move(form), true);
}

// Sends the same script and field as QEL_UserProfileInfo, as does QEL_UserStarLevelCheck below;
// with the reply unread, the three have the same effect.
Platform::Routine QELManager::QEL_UserTotalStar2() {
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}};
    co_await QELSendUnread("games/PZ/PZ_UserProfileInfo_S.asp", std::move(form), true);
}

Platform::Routine QELManager::QEL_UserStarLevelCheck() {
    Platform::HttpClient::FormFields form{{"id", QELIdentity()}};
    co_await QELSendUnread("games/PZ/PZ_UserProfileInfo_S.asp", std::move(form), true);
}

}  // namespace Brisvale::Scripts::QEL
