// Nothing acknowledged is lost: the server is killed with SIGKILL in the middle of a burst of score
// saves, and after a restart every save that got a reply is there.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "postgres_cluster.h"
#include "server_process.h"

namespace Brisvale::Server::Testing {
namespace {

enum class Database { Sqlite, Postgres };

// Each player gets one sender thread. Identity appends the number to 22 digits, so more than ten
// players would make identities of 24 digits.
constexpr int kPlayers = 4;
// The burst is killed once this many saves were acknowledged (or after the time below).
constexpr int kAcknowledgedBeforeKill = 200;
constexpr auto kBurstLimit = std::chrono::seconds(5);

// A save that was answered with status 200. The player number also indexes the stored scores after
// the restart.
struct Acknowledged {
    int player;
    int level;
    int score;
};

std::string Identity(int player) {
    return "2026122412000077777777" + std::to_string(player);
}

class KilledDuringBurst : public ::testing::TestWithParam<Database> {};

// Both server processes get the same url, so the second one opens the data the first left behind.
// Between them only the list of acknowledged saves is kept, in the test's own memory, where the
// kill can't touch it.
TEST_P(KilledDuringBurst, EverySaveThatGotAReplySurvivesTheRestart) {
    std::string url;
    std::filesystem::path folder;
    if (GetParam() == Database::Postgres) {
        url = PostgresCluster::FreshDatabaseUrl();
        if (url.empty()) GTEST_SKIP() << PostgresCluster::SkipReason();
    } else {
        char pattern[] = "/tmp/brisvale-durability-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        url = "sqlite:" + (folder / "backend.db").string();
    }

    std::vector<Acknowledged> acknowledged;
    {
        ServerProcess server(url);
        ASSERT_GT(server.Port(), 0) << "the server did not start";
        for (int player = 0; player < kPlayers; ++player) {
            httplib::Client client("127.0.0.1", server.Port());
            auto created =
                client.Post("/games/PZ/PZ_UserCreate_I.asp", httplib::Params{{"id", Identity(player)}});
            // The accounts are made before the burst, while no sender thread exists that an early
            // return from ASSERT would leave unjoined.
            ASSERT_TRUE(created && created->status == 200);
        }
        // Guards acknowledged, which all senders append to; count is atomic so that the waiting
        // loop can read it without the lock.
        std::mutex mutex;
        std::atomic<int> count{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> senders;
        for (int player = 0; player < kPlayers; ++player)
            senders.emplace_back([&, player] {
                httplib::Client client("127.0.0.1", server.Port());
                // Two seconds bound the wait for a reply that the killed server will never send,
                // so the join below can finish.
                client.set_read_timeout(2);
                const auto deadline = std::chrono::steady_clock::now() + kBurstLimit;
                for (int level = 1; !stop && std::chrono::steady_clock::now() < deadline; ++level) {
                    // A sender never repeats a level, so each player and level has one expected
                    // score: level 7 is saved as 1007 and never overwritten.
                    const int score = 1000 + level;
                    auto reply = client.Post("/games/PZ/PZ_UserLevelStarScoreSave_SIU.asp",
                                             httplib::Params{{"id", Identity(player)},
                                                             {"level", std::to_string(level)},
                                                             {"star", "1"},
                                                             {"score", std::to_string(score)},
                                                             {"isFail", "n"}});
                    if (!reply) break;  // the server is gone
                    // A refused save carries no promise, so it isn't recorded and the sender goes
                    // on with the next level.
                    if (reply->status != 200) continue;
                    std::lock_guard lock(mutex);
                    acknowledged.push_back({player, level, score});
                    ++count;
                }
            });
        const auto deadline = std::chrono::steady_clock::now() + kBurstLimit;
        while (count < kAcknowledgedBeforeKill && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The kill comes before stop is set, so that it lands while the senders are still posting.
        // The other order would let the burst run dry first.
        server.Kill();
        stop = true;
        // Once all senders are joined, acknowledged can be read without the mutex.
        for (auto& sender : senders) sender.join();
    }
    // Keeps a burst that ended at the time limit with too few saves from passing as proof.
    ASSERT_GE(acknowledged.size(), static_cast<std::size_t>(kAcknowledgedBeforeKill));

    ServerProcess restarted(url);
    ASSERT_GT(restarted.Port(), 0);
    httplib::Client client("127.0.0.1", restarted.Port());
    // One map per player, from level to stored score.
    std::vector<std::map<int, int>> stored(kPlayers);
    for (int player = 0; player < kPlayers; ++player) {
        auto reply = client.Post("/games/PZ/PZ_UserInfoRestore_S.asp",
                                 httplib::Params{{"id", Identity(player)}, {"kind", "L"}});
        ASSERT_TRUE(reply && reply->status == 200);
        const nlohmann::json parsed = nlohmann::json::parse(reply->body);
        for (const auto& row : parsed["UserInfo"])
            stored[player][row["level_id"].get<int>()] = row["level_score"].get<int>();
    }
    // A lost level reads as 0 from the map, which no save can match since scores start at 1001.
    // Stored levels without a recorded reply are not an error: the kill can fall between the write
    // and its answer.
    for (const Acknowledged& save : acknowledged)
        EXPECT_EQ(stored[save.player][save.level], save.score)
            << "player " << save.player << " level " << save.level;
    restarted.Kill();
    std::error_code ignored;
    // The folder is set for SQLite only.
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(Storage, KilledDuringBurst, ::testing::Values(Database::Sqlite, Database::Postgres),
                         [](const auto& info) {
                             return info.param == Database::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace Brisvale::Server::Testing
