// The leaderboard of one level holding 1,000,000 scores, asked for by random players: the top rows, the
// asker's own row and its rank. Reports p50 and p99 of one answer. BRISVALE_BENCH_DB may name a
// database URL (for instance a PostgreSQL one) to fill and measure instead of a temporary SQLite file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <benchmark/benchmark.h>

#include "server/backend_stores.h"
#include "server/player_store.h"
#include "server/schema_migrations.h"

using namespace Brisvale::Server;

namespace {

// Fills a database with one level's scores once, then times single leaderboard answers against it.
// Board() owns the filled database for the whole process; its constructor picks the URL, applies
// the schema, fills the tables if they hold too few scores and builds the stores over the pool.
// The benchmark draws random askers and keeps its own list of timings, because percentiles need
// every sample and not just a mean.
constexpr int kScores = 1000000;
constexpr int kLevel = 1;
constexpr std::int64_t kTopScore = 200000;

// Pads the number to nine digits after a 14-digit prefix, so player 42 becomes
// 20261224000000000000042. FillOnServer builds the same text in SQL; if the two drift apart, the
// askers no longer match stored players.
std::string IdentityOf(int player) {
    char text[32];
    std::snprintf(text, sizeof text, "20261224000000%09d", player);
    return text;
}

class FilledBoard {
public:
    FilledBoard() {
        std::string url;
        // A variable that is set but empty counts as unset.
        if (const char* configured = std::getenv("BRISVALE_BENCH_DB"); configured && *configured) {
            url = configured;
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "brisvale-bench-XXXXXX").string();
            if (mkdtemp(pattern.data())) folder = pattern;
            url = "sqlite:" + (folder / "board.db").string();
        }
        pool = ConnectionPool::Open(url);
        auto connection = pool->Acquire();
        // The schema has to exist before the count below can query level_scores.
        SchemaMigrations::Apply(*connection);
        // A database that already holds enough scores is reused as it is, which spares a
        // configured server a second fill.
        if (connection->Query("SELECT COUNT(*) FROM level_scores").Int(0, 0) < kScores)
            url.starts_with("sqlite:") ? Fill(*connection) : FillOnServer(*connection);
        stores = std::make_unique<BackendStores>(*pool);
    }
    ~FilledBoard() {
        // The stores were built on the pool, so they are released before it, and both before the
        // files are deleted.
        stores.reset();
        pool.reset();
        std::error_code ignored;
        // The folder stays empty when a configured database is used, so nothing is removed then.
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<ConnectionPool> pool;
    std::unique_ptr<BackendStores> stores;

private:
    // Straight inserts in one transaction: the scores, and the per-band counts the saves would keep.
    static void Fill(SqlConnection& connection) {
        // The fixed seed gives the same scores on each run, which keeps runs comparable.
        std::mt19937_64 random(7);
        std::uniform_int_distribution<std::int64_t> score(0, kTopScore);
        // The extra slot is for the top of the range: a score of exactly kTopScore gives index
        // kTopScore / kScoreBand, one past what the division alone would allot.
        std::vector<std::int64_t> bands(kTopScore / ScoreStore::kScoreBand + 1, 0);
        SqlTransaction transaction(connection);
        for (int player = 0; player < kScores; ++player) {
            const std::string id = IdentityOf(player);
            // The generated key is read back because the score row below refers to its player by
            // pk, not by device id.
            const std::int64_t pk =
                connection
                    .Query(
                        "INSERT INTO players (device_id, public_id, name, created_at, updated_at) "
                        "VALUES ($1, $2, $3, 0, 0) RETURNING pk",
                        {id, NewPublicId(), id})
                    .Int(0, 0);
            const std::int64_t value = score(random);
            // The player's number doubles as achieved_at, so equal scores still have different
            // times.
            connection.Query(
                "INSERT INTO level_scores (player_pk, level_kind, level_id, level_star, level_score, "
                "achieved_at) "
                "VALUES ($1, '', $2, 1, $3, $4)",
                {pk, std::int64_t{kLevel}, value, std::int64_t{player}});
            ++bands[value / ScoreStore::kScoreBand];
        }
        // Bands nobody reached are written too, with a count of 0, whereas FillOnServer's GROUP BY
        // yields no row for them.
        for (std::size_t band = 0; band < bands.size(); ++band)
            connection.Query(
                "INSERT INTO level_score_bands (level_kind, level_id, band, players) VALUES ('', $1, $2, $3)",
                {std::int64_t{kLevel}, static_cast<std::int64_t>(band), bands[band]});
        transaction.Commit();
    }

    // PostgreSQL fills itself from a series, which over a connection is minutes faster than a million
    // round trips; the scores follow the same spread.
    static void FillOnServer(SqlConnection& connection) {
        SqlTransaction transaction(connection);
        // generate_series includes both ends, so 0 to kScores - 1 makes exactly one million
        // players, numbered as IdentityOf numbers them.
        connection.Query(
            "INSERT INTO players (device_id, public_id, name, created_at, updated_at) "
            "SELECT '20261224000000' || lpad(g::text, 9, '0'), 'P' || substr(md5(g::text), 1, 16), 'U' || g, "
            "0, 0 "
            "FROM generate_series(0, $1) g",
            {std::int64_t{kScores - 1}});
        // The modulo by $2 + 1 keeps scores within 0 to 200000 inclusive; pk 26 gives 205894 %
        // 200001 = 5893.
        connection.Query(
            "INSERT INTO level_scores (player_pk, level_kind, level_id, level_star, level_score, "
            "achieved_at) "
            "SELECT pk, '', $1, 1, (pk * 7919) % ($2 + 1), pk FROM players",
            {std::int64_t{kLevel}, kTopScore});
        // Counts are taken from the scores just inserted, so this must follow them. Integer
        // division assigns the band just as Fill does.
        connection.Query(
            "INSERT INTO level_score_bands (level_kind, level_id, band, players) "
            "SELECT '', $1, level_score / $2, COUNT(*) FROM level_scores GROUP BY level_score / $2",
            {std::int64_t{kLevel}, ScoreStore::kScoreBand});
        transaction.Commit();
        // Refreshes PostgreSQL's planner statistics after the bulk load, so query plans are chosen
        // for the tables' real size.
        connection.Query("ANALYZE");
    }

    std::filesystem::path folder;
};

// The static is built on the first call and reused afterwards, so the costly fill happens once,
// outside the timed loop.
FilledBoard& Board() {
    static FilledBoard board;
    return board;
}

void BM_LevelBoardOfAMillionScores(benchmark::State& state) {
    FilledBoard& board = Board();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> asker(0, kScores - 1);
    std::vector<double> micros;
    for (auto _ : state) {
        const std::string id = IdentityOf(asker(random));
        // The clock starts after the identity is built, so only the LevelBoard call is in the
        // sample.
        const auto start = std::chrono::steady_clock::now();
        auto rows = board.stores->scores.LevelBoard("", kLevel, id);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(rows);
    }
    std::sort(micros.begin(), micros.end());
    // With no samples the indexing below would read past the end of an empty vector.
    if (micros.empty()) return;
    state.counters["p50_us"] = micros[micros.size() / 2];
    // With 2000 sorted samples this reads index 1980, and the median above index 1000.
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_LevelBoardOfAMillionScores)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
