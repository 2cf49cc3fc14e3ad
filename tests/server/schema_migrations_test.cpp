// Migrations at start: an older database is brought up to date with its data, a newer one is refused.
#include "server/schema_migrations.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "server/score_store.h"
#include "server/sqlite_connection.h"

namespace Brisvale::Server {
namespace {

// Each test works on its own SQLite file in a new temporary folder. The connection is a pointer
// because its path is known only in SetUp, and because TearDown must close it before deleting the
// file.
class SchemaMigrationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brisvale-migrations-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        connection = std::make_unique<SqliteConnection>((folder / "backend.db").string());
    }
    void TearDown() override {
        connection.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::unique_ptr<SqliteConnection> connection;
};

TEST_F(SchemaMigrationsTest, AFirstVersionDatabaseGetsItsBandsRecounted) {
    // Stopping at version 1 lets the test insert rows the way a first-version database held them.
    ASSERT_EQ(SchemaMigrations::ApplyUpTo(*connection, 1), 1);
    connection->Query(
        "INSERT INTO players (device_id, public_id, name, created_at, updated_at) "
        "VALUES ('20261224120000000000001', 'P1', 'A', 0, 0), ('20261224120000000000002', 'P2', 'B', 0, 0)");
    // Two scores in the first version's bands of 1,000 points: both in band 1.
    connection->Query(
        "INSERT INTO level_scores (player_pk, level_kind, level_id, level_star, level_score, achieved_at) "
        "VALUES (1, '', 5, 3, 1150, 0), (2, '', 5, 2, 1990, 0)");
    connection->Query(
        "INSERT INTO level_score_bands (level_kind, level_id, band, players) VALUES ('', 5, 1, 2)");

    // Apply returns the version it reached.
    EXPECT_EQ(SchemaMigrations::Apply(*connection), SchemaMigrations::NewestVersion());
    SqlRows bands = connection->Query("SELECT band, players FROM level_score_bands ORDER BY band");
    // Two rows show that the bands were counted again from level_scores and the old row with two
    // players is gone. This holds only while kScoreBand puts 1150 and 1990 into different bands.
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands.Int(0, 0), 1150 / ScoreStore::kScoreBand);
    EXPECT_EQ(bands.Int(1, 0), 1990 / ScoreStore::kScoreBand);
    // A second run on a database that is already current must neither fail nor count the bands
    // twice.
    EXPECT_EQ(SchemaMigrations::Apply(*connection), SchemaMigrations::NewestVersion());
    EXPECT_EQ(connection->Query("SELECT COUNT(*) FROM level_score_bands").Int(0, 0), 2);
}

TEST_F(SchemaMigrationsTest, ADatabaseOfANewerServerIsRefusedUntouched) {
    SchemaMigrations::Apply(*connection);
    connection->Query("UPDATE schema_version SET version = 999");
    EXPECT_THROW(SchemaMigrations::Apply(*connection), StorageError);
    // The version is read back after the throw to show that the refusal did not overwrite it with
    // the server's own.
    EXPECT_EQ(connection->Query("SELECT version FROM schema_version").Int(0, 0), 999);
}

}  // namespace
}  // namespace Brisvale::Server
