// Migration 1 is the first schema; a later change is a new entry at the end, never an edit.
#include "server/schema_migrations.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace Brisvale::Server {

namespace {

// Statements of one migration, run in one transaction with the version bump.
using Migration = std::vector<std::string>;

const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> migrations = {
        {
            // Players by device identity. `public_id` is what other players see instead of it.
            // `name_key` is the folded chosen name (NULL while the player keeps the default one).
            "CREATE TABLE players ("
            " pk {serial},"
            " device_id TEXT NOT NULL UNIQUE,"
            " public_id TEXT NOT NULL UNIQUE,"
            " gg_id TEXT UNIQUE,"
            " name TEXT NOT NULL,"
            " name_key TEXT UNIQUE,"
            " avatar INTEGER NOT NULL DEFAULT 0,"
            " gems BIGINT NOT NULL DEFAULT 0,"
            " lives INTEGER NOT NULL DEFAULT 5,"
            " open_level INTEGER NOT NULL DEFAULT 1,"
            " star_sum BIGINT NOT NULL DEFAULT 0,"
            " score_sum BIGINT NOT NULL DEFAULT 0,"
            " top_level INTEGER NOT NULL DEFAULT 0,"
            " created_at BIGINT NOT NULL,"
            " updated_at BIGINT NOT NULL)",
            "CREATE INDEX players_by_star ON players (star_sum DESC, pk)",
            "CREATE INDEX players_by_score ON players (score_sum DESC, pk)",
            "CREATE INDEX players_by_level ON players (top_level DESC, pk)",
            "CREATE INDEX players_by_open_level ON players (open_level, updated_at)",
            "CREATE TABLE boosts ("
            " player_pk BIGINT NOT NULL REFERENCES players (pk) ON DELETE CASCADE,"
            " item_name TEXT NOT NULL,"
            " item_count INTEGER NOT NULL,"
            " PRIMARY KEY (player_pk, item_name))",
            // Best stars and score per level; `level_kind` is empty for the map's levels and the
            // mission set's name for mission levels.
            "CREATE TABLE level_scores ("
            " player_pk BIGINT NOT NULL REFERENCES players (pk) ON DELETE CASCADE,"
            " level_kind TEXT NOT NULL,"
            " level_id INTEGER NOT NULL,"
            " level_star INTEGER NOT NULL,"
            " level_score BIGINT NOT NULL,"
            " achieved_at BIGINT NOT NULL,"
            " PRIMARY KEY (player_pk, level_kind, level_id))",
            "CREATE INDEX level_scores_board ON level_scores (level_kind, level_id, level_score DESC, "
            "achieved_at, player_pk)",
            // How many scores of a level lie in each band of ScoreStore::kScoreBand points.
            "CREATE TABLE level_score_bands ("
            " level_kind TEXT NOT NULL,"
            " level_id INTEGER NOT NULL,"
            " band BIGINT NOT NULL,"
            " players BIGINT NOT NULL,"
            " PRIMARY KEY (level_kind, level_id, band))",
            "CREATE TABLE missions ("
            " player_pk BIGINT NOT NULL REFERENCES players (pk) ON DELETE CASCADE,"
            " level_kind TEXT NOT NULL,"
            " levels_done INTEGER NOT NULL DEFAULT 0,"
            " reward_collected INTEGER NOT NULL DEFAULT 0,"
            " PRIMARY KEY (player_pk, level_kind))",
            "CREATE TABLE mission_sets (level_kind TEXT PRIMARY KEY, level_count INTEGER NOT NULL)",
            "CREATE TABLE notices ("
            " notice_id {serial},"
            " title TEXT NOT NULL,"
            " contents TEXT NOT NULL,"
            " create_date TEXT NOT NULL,"
            " is_top INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE settings (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
            // `uses_left` NULL: any number of players may redeem the code (each once).
            "CREATE TABLE coupons ("
            " code TEXT PRIMARY KEY,"
            " reward_id_1 INTEGER NOT NULL, reward_cnt_1 INTEGER NOT NULL,"
            " reward_id_2 INTEGER NOT NULL, reward_cnt_2 INTEGER NOT NULL,"
            " reward_id_3 INTEGER NOT NULL, reward_cnt_3 INTEGER NOT NULL,"
            " reward_id_4 INTEGER NOT NULL, reward_cnt_4 INTEGER NOT NULL,"
            " uses_left INTEGER,"
            " expires_at BIGINT,"
            " created_at BIGINT NOT NULL)",
            "CREATE TABLE coupon_uses ("
            " code TEXT NOT NULL REFERENCES coupons (code) ON DELETE CASCADE,"
            " player_pk BIGINT NOT NULL REFERENCES players (pk) ON DELETE CASCADE,"
            " used_at BIGINT NOT NULL,"
            " PRIMARY KEY (code, player_pk))",
            "CREATE INDEX coupon_uses_by_player ON coupon_uses (player_pk, used_at)",
            // `entry_kind` is "id" (a device identity) or "gg_id" (a game-services id).
            "CREATE TABLE black_list ("
            " entry_kind TEXT NOT NULL,"
            " entry_value TEXT NOT NULL,"
            " created_at BIGINT NOT NULL,"
            " PRIMARY KEY (entry_kind, entry_value))",
            "CREATE TABLE purchases ("
            " purchase_pk {serial},"
            " player_pk BIGINT NOT NULL REFERENCES players (pk) ON DELETE CASCADE,"
            " product TEXT NOT NULL,"
            " price TEXT NOT NULL,"
            " store TEXT NOT NULL,"
            " created_at BIGINT NOT NULL)",
            "CREATE TABLE ad_views ("
            " view_pk {serial},"
            " player_pk BIGINT NOT NULL REFERENCES players (pk) ON DELETE CASCADE,"
            " ad_kind TEXT NOT NULL,"
            " created_at BIGINT NOT NULL)",
        },
        {
            // A rank sums the bands above a score: with the count in the index, no table row is read.
            "CREATE INDEX level_score_bands_sum ON level_score_bands (level_kind, level_id, band, players)",
        },
        {
            // Bands of 200 points instead of 1,000: a count inside a band of a crowded level reads a
            // fifth as many index entries.
            "DELETE FROM level_score_bands",
            "INSERT INTO level_score_bands (level_kind, level_id, band, players) "
            "SELECT level_kind, level_id, level_score / 200, COUNT(*) FROM level_scores "
            "GROUP BY level_kind, level_id, level_score / 200",
        },
    };
    return migrations;
}

int CurrentVersion(SqlConnection& connection) {
    SqlRows rows = connection.Query("SELECT version FROM schema_version");
    return rows.empty() ? 0 : static_cast<int>(rows.Int(0, 0));
}

}  // namespace

int SchemaMigrations::NewestVersion() {
    return static_cast<int>(Migrations().size());
}

int SchemaMigrations::Apply(SqlConnection& connection) {
    return ApplyUpTo(connection, NewestVersion());
}

int SchemaMigrations::ApplyUpTo(SqlConnection& connection, int target) {
    SqlTransaction transaction(connection);
    connection.LockForMigration();
    connection.Query("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = CurrentVersion(connection);
    if (version > NewestVersion())
        throw StorageError("the database has schema version " + std::to_string(version) +
                           ", newer than this server's " + std::to_string(NewestVersion()));
    target = std::max(version, std::min(target, NewestVersion()));
    for (const Migration& migration : std::span(Migrations()).subspan(version, target - version))
        for (const std::string& statement : migration) connection.Query(statement);
    connection.Query("DELETE FROM schema_version");
    connection.Query("INSERT INTO schema_version (version) VALUES ($1)", {std::int64_t{target}});
    transaction.Commit();
    return target;
}

}  // namespace Brisvale::Server
