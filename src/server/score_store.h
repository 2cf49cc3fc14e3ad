// Level results, the level leaderboards, the global ranks, rivals and mission-set progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/connection_pool.h"

namespace Brisvale::Server {

// One row of a leaderboard. `deviceId` is filled only on the asker's own row.
struct BoardRow {
    std::int64_t rank = 0;
    bool isAsker = false;
    std::string deviceId;
    std::string publicId;
    std::string ggId;
    std::string name;
    int avatar = 0;
    std::int64_t score = 0;  // level boards: the level's best score
    std::int64_t scoreSum = 0;
    std::int64_t starSum = 0;
    int topLevel = 0;
};

struct LevelResult {
    int levelId = 0;
    int stars = 0;
    std::int64_t score = 0;
    std::int64_t rank = 0;
};

struct Rival {
    int avatar = 0;
    std::string publicId;
    int level = 0;
};

struct MissionProgress {
    int levelsDone = 0;
    bool rewardCollected = false;
};

class ScoreStore {
public:
    static constexpr int kBoardSize = 10;
    static constexpr int kRankBoardSize = 20;
    // Scores are counted in bands of this width, so a rank is a sum over bands plus a count inside one.
    // A migration recounts the bands when this changes.
    static constexpr std::int64_t kScoreBand = 200;

    enum class RankKind { Level, Score, Star };
    enum class MissionReward { Paid, AlreadyPaid, NotComplete, NoSuchSet, UnknownPlayer };

    explicit ScoreStore(ConnectionPool& pool) : pool(pool) {}

    // Keeps the best stars and the best score of the level. `levelKind` is empty for the map's levels
    // (which also update the player's totals and open level) and the set's name for mission levels.
    // False when the identity has no account.
    bool SaveLevel(const std::string& deviceId, const std::string& levelKind, int level, int stars,
                   std::int64_t score, bool won);

    // The best scores of the level, highest first, and the asker's own row after them when it is not
    // among them. Equal scores share a rank.
    std::vector<BoardRow> LevelBoard(const std::string& levelKind, int level, const std::string& deviceId);
    std::vector<LevelResult> LevelResults(const std::string& deviceId);
    std::vector<BoardRow> RankBoard(RankKind kind, const std::string& deviceId);
    // 1 to 100: the share in percent of ranked players (those with a star) ahead of the player, at
    // least 1; none when the player has no star or no account.
    std::optional<int> RankPercent(const std::string& deviceId);
    // The nearest players ahead of and behind `level` on the map.
    std::pair<std::optional<Rival>, std::optional<Rival>> Rivals(const std::string& deviceId, int level);

    std::optional<MissionProgress> Mission(const std::string& deviceId, const std::string& levelKind);
    MissionReward CollectMissionReward(const std::string& deviceId, const std::string& levelKind);
    // Admin: the number of levels of a mission set, which decides when its reward may be paid.
    void SetMissionSetSize(const std::string& levelKind, int levels);

private:
    void MoveBand(SqlConnection& connection, const std::string& levelKind, int level,
                  std::optional<std::int64_t> oldScore, std::int64_t newScore);

    ConnectionPool& pool;
};

}  // namespace Brisvale::Server
