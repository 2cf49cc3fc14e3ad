// The windows the backend client answers: the rows it hands them and the calls each window takes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Brisvale::Scripts::QEL {

// A window takes a routine's reply when the component given to the routine (its `_selfTran`,
// `ReturnMessage`) implements the matching view; any other component gets nothing. Row lists hold at
// most `SlotCount()` rows: the rows past the window's slots are never read.

struct LevelRankRow {
    int level_rank = 0;
    std::string id;
    std::string gg_id;
    std::string name;
    int level_score = 0;
    int avatar = 0;
};

struct ScoreRankRow {
    int user_rank = 0;
    std::string id;
    std::string name;
    int score_sum = 0;
    int level_id = 0;
    int star_sum = 0;
    int avatar = 0;
};

struct NoticeRow {
    int notice_id = 0;
    std::string notice_title_kor;
    std::string create_date;
    std::string notice_contents_kor;
};

struct RivalPair {
    int rival_up_avatar = 0;
    std::string rival_up_id;
    int rival_up_level = 0;
    int rival_down_avatar = 0;
    std::string rival_down_id;
    int rival_down_level = 0;
};

// A window with a fixed number of row slots (leaderboard, rank list, notice list).
class QELSlotView {
public:
    virtual ~QELSlotView() = default;
    virtual std::size_t SlotCount() const = 0;
};

// The level leaderboard panel (QEL_UserLevelRank2).
class QELLevelRankView : public QELSlotView {
public:
    virtual void ShowLevelRanks(const std::vector<LevelRankRow>& rows) = 0;
};

// The rank window (QEL_UserScoreRank); `kind` is "level", "score" or "star".
class QELScoreRankView : public QELSlotView {
public:
    virtual void ShowScoreRanks(const std::string& kind, const std::vector<ScoreRankRow>& rows) = 0;
};

// The notice window (QEL_Notice).
class QELNoticeView : public QELSlotView {
public:
    virtual void ShowNotices(const std::vector<NoticeRow>& rows) = 0;
};

// The top-notice bar (QEL_NoticeTop).
class QELNoticeTopView {
public:
    virtual ~QELNoticeTopView() = default;
    virtual void NoticeTopEnable(int _db_noticeNum, const std::string& _db_noticeTitle) = 0;
    virtual void NoticeTopDisable() = 0;
};

// The profile window (QEL_UserNameUpdate, QEL_UserCooponInput).
class QELProfileView {
public:
    virtual ~QELProfileView() = default;
    virtual void ReturnNameChageMessage(const std::string& errNum) = 0;
    virtual void ReturnCouponCheckMessage(const std::string& errNum) = 0;
};

// The player's marker on the map (QEL_UserRankPercentInfo, QEL_UserRivalInfo).
class QELMapAvatarView {
public:
    virtual ~QELMapAvatarView() = default;
    virtual void ShowMyRank(int rank) = 0;
    virtual void ShowMapRivalAvatar(const RivalPair& rivals) = 0;
};

// A mission object (QEL_MissionLevelInfo, QEL_UserMissinoLevelReward).
class QELMissionView {
public:
    virtual ~QELMissionView() = default;
    virtual void MissionObjectCheck(int level, const std::string& rewardYn) = 0;
    virtual void MissionLevelReward_Return(const std::string& result) = 0;
};

}  // namespace Brisvale::Scripts::QEL
