// Result and ranking statements; ranks come from per-band counts so a level with a million scores
// costs a few index reads, not a scan.
#include "server/score_store.h"

#include <algorithm>

#include "server/player_store.h"

namespace Brisvale::Server {

namespace {

// Every level keeps a count of its scores per band, and a rank adds up whole bands before it looks
// at single scores. The division drops the remainder: in bands of 200 points, 1,130 falls in band
// 5, which covers 1,000 to 1,199. The rank SQL below and the migration that fills the table divide
// the same way, so a new band size needs a migration that rebuilds the counts.
std::int64_t BandOf(std::int64_t score) {
    return score / ScoreStore::kScoreBand;
}

// The rank of the level_scores row `s`, in the same statement so it costs no extra round trip: 1, the
// scores of the bands above its band, and the higher scores inside its band.
const std::string kRankOfRow = [] {
    // The band size is written into the text as a number, not passed as a parameter, so the
    // fragment fits into any statement without shifting its $1, $2 numbering.
    const std::string band = std::to_string(ScoreStore::kScoreBand);
    // With bands of 200 and a score of 1,130, the first part sums the bands from 6 up and the
    // second counts scores from 1,131 to 1,199. If those give 40 and 3, the rank is 44. COALESCE
    // is needed because SUM over no rows is NULL, which would make the rank of a level's best
    // scores NULL too. Only strictly higher scores count, so equal scores share a rank.
    return "1 + COALESCE((SELECT SUM(b.players) FROM level_score_bands b WHERE b.level_kind = s.level_kind "
           "AND b.level_id = s.level_id AND b.band > s.level_score / " +
           band +
           "), 0) + (SELECT COUNT(*) FROM level_scores o WHERE o.level_kind = s.level_kind AND "
           "o.level_id = s.level_id AND o.level_score > s.level_score AND o.level_score < (s.level_score / " +
           band + " + 1) * " + band + ")";
}();

// Competition ranking of rows already sorted best first: equal values share the rank of the first.
template <typename Value>
void AssignRanks(std::vector<BoardRow>& rows, Value value) {
    // Values of 900, 800, 800 and 700 get the ranks 1, 2, 2 and 4. The first row always gets rank
    // 1, so the list has to start at the top of the board and not at a later page.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].rank = (i > 0 && value(rows[i]) == value(rows[i - 1])) ? rows[i - 1].rank
                                                                       : static_cast<std::int64_t>(i) + 1;
}

// The result is pasted into SQL text, so it must stay a fixed column name. RankValue has to pick
// the matching field for each kind, otherwise the rows would be sorted by one value and tied by
// another.
const char* RankColumn(ScoreStore::RankKind kind) {
    switch (kind) {
        case ScoreStore::RankKind::Level:
            return "top_level";
        case ScoreStore::RankKind::Score:
            return "score_sum";
        case ScoreStore::RankKind::Star:
            return "star_sum";
    }
    return "star_sum";
}

// This is the C++ side of RankColumn: it reads from a fetched row the value by which the database
// sorted it.
std::int64_t RankValue(ScoreStore::RankKind kind, const BoardRow& row) {
    switch (kind) {
        case ScoreStore::RankKind::Level:
            return row.topLevel;
        case ScoreStore::RankKind::Score:
            return row.scoreSum;
        case ScoreStore::RankKind::Star:
            return row.starSum;
    }
    return row.starSum;
}

}  // namespace

// Keeps the sum of a level's bands equal to its number of level_scores rows, on which kRankOfRow
// relies. It works on the caller's connection so that the counts commit or fail together with the
// score. An empty `oldScore` means a first result, which adds to a band and takes from none.
void ScoreStore::MoveBand(SqlConnection& connection, const std::string& levelKind, int level,
                          std::optional<std::int64_t> oldScore, std::int64_t newScore) {
    // In bands of 200, going from 1,150 to 1,190 stays in band 5 and changes nothing, while 1,190
    // to 1,250 takes one from band 5 and adds one to band 6.
    if (oldScore && BandOf(*oldScore) == BandOf(newScore)) return;
    if (oldScore)
        connection.Query(
            "UPDATE level_score_bands SET players = players - 1 "
            "WHERE level_kind = $1 AND level_id = $2 AND band = $3",
            {levelKind, std::int64_t{level}, BandOf(*oldScore)});
    // The first score in a band creates its row. Later ones add to the stored count inside the
    // statement, so results of different players on one level do not overwrite each other's
    // counts.
    connection.Query(
        "INSERT INTO level_score_bands (level_kind, level_id, band, players) VALUES ($1, $2, $3, 1) "
        "ON CONFLICT (level_kind, level_id, band) DO UPDATE SET players = level_score_bands.players + 1",
        {levelKind, std::int64_t{level}, BandOf(newScore)});
}

// Stores the best stars and best score of a level, each on its own, and carries only the
// improvement over to the player's totals. Returns false, with nothing written, when the player is
// unknown.
bool ScoreStore::SaveLevel(const std::string& deviceId, const std::string& levelKind, int level, int stars,
                           std::int64_t score, bool won) {
    auto connection = pool.Acquire();
    SqlTransaction transaction(*connection);
    // The player row is taken for update before the old result is read. The gains below are
    // computed from that read, so two saves of one player must run one after the other or both
    // could add the same gain.
    SqlRows player = connection->Query("SELECT pk FROM players WHERE device_id = $1{for_update}", {deviceId});
    if (player.empty()) return false;
    const std::int64_t pk = player.Int(0, 0);
    const std::int64_t now = NowSeconds();
    SqlRows old = connection->Query(
        "SELECT level_star, level_score FROM level_scores WHERE player_pk = $1 AND level_kind = $2 AND "
        "level_id = $3",
        {pk, levelKind, std::int64_t{level}});
    // For a first result the full stars and score are the gain; the branch for a replay replaces
    // both values.
    std::int64_t starGain = stars;
    std::int64_t scoreGain = score;
    if (old.empty()) {
        connection->Query(
            "INSERT INTO level_scores (player_pk, level_kind, level_id, level_star, level_score, "
            "achieved_at) "
            "VALUES ($1, $2, $3, $4, $5, $6)",
            {pk, levelKind, std::int64_t{level}, std::int64_t{stars}, score, now});
        MoveBand(*connection, levelKind, level, std::nullopt, score);
    } else {
        const std::int64_t oldStars = old.Int(0, 0);
        const std::int64_t oldScore = old.Int(0, 1);
        // A worse replay must not lower the totals. With 2 stars and 5,000 points stored, a replay
        // with 3 stars and 4,800 points gains 1 star and 0 points, and the row ends at 3 stars and
        // 5,000 points.
        starGain = std::max<std::int64_t>(0, stars - oldStars);
        scoreGain = std::max<std::int64_t>(0, score - oldScore);
        if (starGain > 0 || scoreGain > 0) {
            // The time only moves with a better score: among equal scores the earlier one leads.
            connection->Query(
                "UPDATE level_scores SET achieved_at = CASE WHEN $1 > level_score THEN $2 ELSE achieved_at "
                "END, "
                "level_star = {greatest}(level_star, $3), level_score = {greatest}(level_score, $1) "
                "WHERE player_pk = $4 AND level_kind = $5 AND level_id = $6",
                {score, now, std::int64_t{stars}, pk, levelKind, std::int64_t{level}});
            // A replay can gain stars with a lower score. The stored score then stays, so its band
            // must stay as well.
            if (scoreGain > 0) MoveBand(*connection, levelKind, level, oldScore, score);
        }
    }
    // Only map levels count towards the sums and levels that RankBoard sorts by. After a loss both
    // level values are passed as 0, which leaves the stored maxima alone; winning level 12 raises
    // `top_level` to at least 12 and `open_level` to at least 13.
    if (levelKind.empty()) {
        connection->Query(
            "UPDATE players SET star_sum = star_sum + $1, score_sum = score_sum + $2, "
            "top_level = {greatest}(top_level, $3), open_level = {greatest}(open_level, $4), updated_at = $5 "
            "WHERE pk = $6",
            {starGain, scoreGain, std::int64_t{won ? level : 0}, std::int64_t{won ? level + 1 : 0}, now, pk});
    } else if (won) {
        // `levels_done` holds the highest level won in the set, not a count of wins. The update
        // leaves `reward_collected` as it is, so replaying a set does not make its reward
        // available again.
        connection->Query(
            "INSERT INTO missions (player_pk, level_kind, levels_done) VALUES ($1, $2, $3) "
            "ON CONFLICT (player_pk, level_kind) DO UPDATE SET levels_done = "
            "{greatest}(missions.levels_done, $3)",
            {pk, levelKind, std::int64_t{level}});
    }
    // Score, band counts and totals become visible together. A part committed alone would leave
    // ranks or sums that no later save corrects, since each save adds only its own gain.
    transaction.Commit();
    return true;
}

// Returns the top of the board and, if the asker has a result but is not in it, the asker's row as
// one extra last entry with its true rank.
std::vector<BoardRow> ScoreStore::LevelBoard(const std::string& levelKind, int level,
                                             const std::string& deviceId) {
    auto connection = pool.Acquire();
    SqlRows top = connection->Query(
        "SELECT s.level_score, p.device_id, p.public_id, COALESCE(p.gg_id, ''), p.name, p.avatar "
        "FROM level_scores s JOIN players p ON p.pk = s.player_pk "
        "WHERE s.level_kind = $1 AND s.level_id = $2 "
        "ORDER BY s.level_score DESC, s.achieved_at, s.player_pk LIMIT $3",
        {levelKind, std::int64_t{level}, std::int64_t{kBoardSize}});
    std::vector<BoardRow> rows;
    bool askerListed = false;
    for (std::size_t i = 0; i < top.size(); ++i) {
        BoardRow row;
        row.score = top.Int(i, 0);
        row.isAsker = top.Text(i, 1) == deviceId;
        // Device and game-services ids are copied for the asker only; for other players they go no
        // further than this loop.
        if (row.isAsker) {
            row.deviceId = top.Text(i, 1);
            row.ggId = top.Text(i, 3);
        }
        row.publicId = top.Text(i, 2);
        row.name = top.Text(i, 4);
        row.avatar = static_cast<int>(top.Int(i, 5));
        askerListed = askerListed || row.isAsker;
        rows.push_back(std::move(row));
    }
    AssignRanks(rows, [](const BoardRow& row) { return row.score; });
    if (askerListed) return rows;
    // The SQL rank follows the same rule as AssignRanks, one more than the number of higher
    // scores. An asker cut off by the limit while tied with the last listed score therefore shows
    // the same rank as that row.
    SqlRows own = connection->Query(
        "SELECT s.level_score, p.device_id, p.public_id, COALESCE(p.gg_id, ''), p.name, p.avatar, " +
            kRankOfRow +
            " FROM level_scores s JOIN players p ON p.pk = s.player_pk "
            "WHERE p.device_id = $1 AND s.level_kind = $2 AND s.level_id = $3",
        {deviceId, levelKind, std::int64_t{level}});
    // The asker has no result on this level, or is unknown: the board goes out without an own row.
    if (own.empty()) return rows;
    BoardRow row;
    row.score = own.Int(0, 0);
    row.isAsker = true;
    row.deviceId = own.Text(0, 1);
    row.publicId = own.Text(0, 2);
    row.ggId = own.Text(0, 3);
    row.name = own.Text(0, 4);
    row.avatar = static_cast<int>(own.Int(0, 5));
    row.rank = own.Int(0, 6);
    rows.push_back(std::move(row));
    return rows;
}

std::vector<LevelResult> ScoreStore::LevelResults(const std::string& deviceId) {
    auto connection = pool.Acquire();
    // One statement fetches the results with their ranks, the rank being worked out for each row.
    // The empty `level_kind` limits it to map levels.
    SqlRows rows = connection->Query(
        "SELECT s.level_id, s.level_star, s.level_score, " + kRankOfRow +
            " FROM level_scores s JOIN players p ON p.pk = s.player_pk WHERE p.device_id = $1 AND "
            "s.level_kind = '' ORDER BY s.level_id",
        {deviceId});
    std::vector<LevelResult> results;
    for (std::size_t i = 0; i < rows.size(); ++i)
        results.push_back({static_cast<int>(rows.Int(i, 0)), static_cast<int>(rows.Int(i, 1)), rows.Int(i, 2),
                           rows.Int(i, 3)});
    return results;
}

std::vector<BoardRow> ScoreStore::RankBoard(RankKind kind, const std::string& deviceId) {
    // The column comes from the fixed list above, never from the request.
    const std::string column = RankColumn(kind);
    const std::string select =
        "SELECT device_id, public_id, name, avatar, score_sum, star_sum, top_level FROM players ";
    auto connection = pool.Acquire();
    // Both queries below select the same columns in the same order, which these indexes depend on.
    // The rank is not set here, because it is found differently for the board and for a single
    // row.
    auto toRows = [&](const SqlRows& found) {
        std::vector<BoardRow> rows;
        for (std::size_t i = 0; i < found.size(); ++i) {
            BoardRow row;
            row.isAsker = found.Text(i, 0) == deviceId;
            if (row.isAsker) row.deviceId = found.Text(i, 0);
            row.publicId = found.Text(i, 1);
            row.name = found.Text(i, 2);
            row.avatar = static_cast<int>(found.Int(i, 3));
            row.scoreSum = found.Int(i, 4);
            row.starSum = found.Int(i, 5);
            row.topLevel = static_cast<int>(found.Int(i, 6));
            rows.push_back(std::move(row));
        }
        return rows;
    };
    // Players with a value of 0 are not listed. Sorting by the column and then `pk` matches the
    // indexes on players, and keeps the order of equal values stable between calls.
    std::vector<BoardRow> rows = toRows(
        connection->Query(select + "WHERE " + column + " > 0 ORDER BY " + column + " DESC, pk LIMIT $1",
                          {std::int64_t{kRankBoardSize}}));
    AssignRanks(rows, [kind](const BoardRow& row) { return RankValue(kind, row); });
    for (const BoardRow& row : rows)
        if (row.isAsker) return rows;
    // Here the filter on positive values is missing on purpose of the lookup by identity: an asker
    // with 0 still gets a row, ranked behind everyone who has more.
    std::vector<BoardRow> own = toRows(connection->Query(select + "WHERE device_id = $1", {deviceId}));
    if (own.empty()) return rows;
    SqlRows above = connection->Query("SELECT COUNT(*) FROM players WHERE " + column + " > $1",
                                      {RankValue(kind, own[0])});
    // With 57 players above, the asker is 58th. Ties share a rank, as on the board itself.
    own[0].rank = 1 + above.Int(0, 0);
    rows.push_back(std::move(own[0]));
    return rows;
}

std::optional<int> ScoreStore::RankPercent(const std::string& deviceId) {
    auto connection = pool.Acquire();
    SqlRows own = connection->Query("SELECT star_sum FROM players WHERE device_id = $1", {deviceId});
    // Without stars there is no rank to show. A positive sum also means that the asker is one of
    // the ranked players counted below, who form the divisor.
    if (own.empty() || own.Int(0, 0) <= 0) return std::nullopt;
    // With 3 players ahead among 250 ranked ones, the result is (300 + 249) / 250 = 2, so 1.2
    // percent is shown as 2. With nobody ahead the division gives 0, which is raised to 1.
    const std::int64_t above =
        connection->Query("SELECT COUNT(*) FROM players WHERE star_sum > $1", {own.Int(0, 0)}).Int(0, 0);
    const std::int64_t ranked =
        connection->Query("SELECT COUNT(*) FROM players WHERE star_sum > 0").Int(0, 0);
    // The share of ranked players ahead, rounded up; the leaders are in the top 1.
    return std::max(1, static_cast<int>((above * 100 + ranked - 1) / ranked));
}

// Finds the nearest player on either side of `level`. With others at 8, 10, 13 and 15 and a level
// of 10, the rival ahead is at 13 and the one behind at 8; a player at exactly 10 is neither.
std::pair<std::optional<Rival>, std::optional<Rival>> ScoreStore::Rivals(const std::string& deviceId,
                                                                         int level) {
    auto connection = pool.Acquire();
    auto toRival = [](const SqlRows& rows) -> std::optional<Rival> {
        if (rows.empty()) return std::nullopt;
        return Rival{static_cast<int>(rows.Int(0, 0)), rows.Text(0, 1), static_cast<int>(rows.Int(0, 2))};
    };
    // Among players at the same nearest level the most recently updated one is chosen. The asker
    // is excluded by identity because the given level may differ from the stored one, which could
    // make players their own rival.
    auto ahead = toRival(connection->Query(
        "SELECT avatar, public_id, open_level FROM players WHERE open_level > $1 AND device_id <> $2 "
        "ORDER BY open_level, updated_at DESC LIMIT 1",
        {std::int64_t{level}, deviceId}));
    auto behind = toRival(connection->Query(
        "SELECT avatar, public_id, open_level FROM players WHERE open_level < $1 AND device_id <> $2 "
        "ORDER BY open_level DESC, updated_at DESC LIMIT 1",
        {std::int64_t{level}, deviceId}));
    return {ahead, behind};
}

std::optional<MissionProgress> ScoreStore::Mission(const std::string& deviceId,
                                                   const std::string& levelKind) {
    auto connection = pool.Acquire();
    SqlRows rows = connection->Query(
        "SELECT m.levels_done, m.reward_collected FROM missions m JOIN players p ON p.pk = m.player_pk "
        "WHERE p.device_id = $1 AND m.level_kind = $2",
        {deviceId, levelKind});
    // No row means no level won in this set yet, or an unknown player; the caller cannot tell the
    // two apart.
    if (rows.empty()) return std::nullopt;
    return MissionProgress{static_cast<int>(rows.Int(0, 0)), rows.Int(0, 1) != 0};
}

// Marks a finished set's reward as collected, at most once per player. Paid reports that this call
// set the mark; no gems or boosts are changed here.
ScoreStore::MissionReward ScoreStore::CollectMissionReward(const std::string& deviceId,
                                                           const std::string& levelKind) {
    auto connection = pool.Acquire();
    SqlTransaction transaction(*connection);
    // Taking the player row for update makes two claims of one player run in turn, so the second
    // one finds the mark already set and gets AlreadyPaid.
    SqlRows player = connection->Query("SELECT pk FROM players WHERE device_id = $1{for_update}", {deviceId});
    if (player.empty()) return MissionReward::UnknownPlayer;
    SqlRows set =
        connection->Query("SELECT level_count FROM mission_sets WHERE level_kind = $1", {levelKind});
    if (set.empty()) return MissionReward::NoSuchSet;
    SqlRows progress = connection->Query(
        "SELECT levels_done, reward_collected FROM missions WHERE player_pk = $1 AND level_kind = $2",
        {player.Int(0, 0), levelKind});
    // A missing row has to be tested before its columns are read, and counts as nothing won.
    // Completeness is checked before the mark: if a set grows from 10 to 12 levels, a player
    // already paid at 10 gets NotComplete until level 12 is won.
    if (progress.empty() || progress.Int(0, 0) < set.Int(0, 0)) return MissionReward::NotComplete;
    if (progress.Int(0, 1) != 0) return MissionReward::AlreadyPaid;
    connection->Query("UPDATE missions SET reward_collected = 1 WHERE player_pk = $1 AND level_kind = $2",
                      {player.Int(0, 0), levelKind});
    transaction.Commit();
    return MissionReward::Paid;
}

// Adds a set or changes its size; until a kind has a row here, claims for it end in NoSuchSet. The
// size is compared at the moment of a claim, so a change also applies to players who are halfway
// through.
void ScoreStore::SetMissionSetSize(const std::string& levelKind, int levels) {
    auto connection = pool.Acquire();
    connection->Query(
        "INSERT INTO mission_sets (level_kind, level_count) VALUES ($1, $2) "
        "ON CONFLICT (level_kind) DO UPDATE SET level_count = $2",
        {levelKind, std::int64_t{levels}});
}

}  // namespace Brisvale::Server
