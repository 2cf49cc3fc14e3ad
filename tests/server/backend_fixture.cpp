// Starts the backend in-process on 127.0.0.1 with a free port and a client bound by a time-out.
#include "backend_fixture.h"

#include <atomic>
#include <chrono>

#include "postgres_cluster.h"
#include "server/server_log.h"

namespace Brisvale::Server::Testing {

namespace {

// A request that takes longer than this fails the test instead of hanging it.
constexpr int kClientTimeoutSeconds = 10;

// Snapshot reads these tables and no others, so a change to a table left out here goes unseen. Its
// query sorts by columns 1 and 2, so a table needs at least two columns.
const char* kTables[] = {"players",      "boosts",    "level_scores", "level_score_bands", "missions",
                         "mission_sets", "notices",   "settings",     "coupons",           "coupon_uses",
                         "black_list",   "purchases", "ad_views"};

}  // namespace

// GoogleTest puts this into the test names, which must be unique within a suite; a third
// StorageKind would need its own branch here.
std::string StorageName(const ::testing::TestParamInfo<StorageKind>& info) {
    return info.param == StorageKind::Sqlite ? "Sqlite" : "Postgres";
}

// Joins a 14-digit prefix and a 9-digit counter into 23 digits, starting at
// 20261224120000100000000. The atomic counter is shared by the whole process, so tests never reuse
// an identity.
std::string BackendFixture::NewIdentity() {
    static std::atomic<long long> next{100000000};
    return "20261224120000" + std::to_string(next++);
}

// Copies from index 18 to the end, so 20261224120000100000001 gives "U00001". An id shorter than
// 18 characters makes append throw std::out_of_range.
std::string BackendFixture::DefaultName(const std::string& id) {
    std::string name("U");
    name.append(id, 18);
    return name;
}

void BackendFixture::SetUp() {
    ServerLog::SetQuiet(true);
    char pattern[] = "/tmp/brisvale-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    if (GetParam() == StorageKind::Postgres) {
        options.databaseUrl = PostgresCluster::FreshDatabaseUrl();
        if (options.databaseUrl.empty()) GTEST_SKIP() << PostgresCluster::SkipReason();
    } else {
        options.databaseUrl = "sqlite:" + (folder / "backend.db").string();
    }
    options.host = "127.0.0.1";
    options.port = 0;
    options.threads = 2;
    options.accessLog = "off";
    options.addressWritesPerSecond = 0;
    options.identityWritesPerSecond = 0;
    // Comes after the defaults so that a test's own values win, and before the server is built
    // from them.
    Configure(options);
    server = std::make_unique<BackendServer>(options);
    // Port 0 lets the system pick a free port; the client below needs the number that Bind
    // returns.
    const int port = server->Bind();
    ASSERT_GT(port, 0);
    serving = std::thread([this] { server->Run(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_connection_timeout(kClientTimeoutSeconds);
    client->set_read_timeout(kClientTimeoutSeconds);
}

// GoogleTest calls this even when SetUp skipped or failed part-way, so the server, the thread and
// the folder may each be unset.
void BackendFixture::TearDown() {
    if (server) server->Stop();
    // The thread runs a method of the server, so it must end before server.reset().
    if (serving.joinable()) serving.join();
    client.reset();
    server.reset();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    ServerLog::SetQuiet(false);
}

namespace {

// Without a reply the test is marked failed and status stays 0. A body that isn't JSON parses to a
// discarded value instead of throwing, which leaves rows an empty array and the text in body.
Answer Read(const httplib::Result& result) {
    Answer answer;
    if (!result) {
        ADD_FAILURE() << "no reply: " << httplib::to_string(result.error());
        return answer;
    }
    answer.status = result->status;
    answer.body = result->body;
    auto parsed = nlohmann::json::parse(result->body, nullptr, false);
    if (parsed.is_object() && parsed.contains("UserInfo")) answer.rows = parsed["UserInfo"];
    return answer;
}

}  // namespace

Answer BackendFixture::Post(const std::string& script, const httplib::Params& form) {
    return PostPath("/games/PZ/PZ_" + script + ".asp", form);
}

Answer BackendFixture::PostPath(const std::string& path, const httplib::Params& form) {
    return Read(client->Post(path.c_str(), form));
}

Answer BackendFixture::GetPath(const std::string& path) {
    return Read(client->Get(path.c_str()));
}

Answer BackendFixture::Send(const std::string& method, const std::string& path, const std::string& body) {
    constexpr const char* kForm = "application/x-www-form-urlencoded";
    if (method == "GET") return Read(client->Get(path.c_str()));
    if (method == "PUT") return Read(client->Put(path.c_str(), body, kForm));
    if (method == "DELETE") return Read(client->Delete(path.c_str(), body, kForm));
    return Read(client->Post(path.c_str(), body, kForm));
}

std::string BackendFixture::NewPlayer() {
    std::string id = NewIdentity();
    EXPECT_EQ(Post("UserCreate_I", {{"id", id}}).status, 200);
    return id;
}

std::string BackendFixture::Snapshot() {
    // A pool of its own reads the database directly, not through the server's endpoints.
    auto pool = ConnectionPool::Open(options.databaseUrl);
    auto connection = pool->Acquire();
    std::string text;
    for (const char* table : kTables) {
        text += std::string("[") + table + "]\n";
        // Table names come from the fixed list above.
        SqlRows rows = connection->Query(std::string("SELECT * FROM ") + table + " ORDER BY 1, 2");
        for (const auto& row : rows.rows) {
            for (const auto& value : row) text += value + "|";
            text += "\n";
        }
    }
    return text;
}

}  // namespace Brisvale::Server::Testing
