// The write limits per identity and per address, and the access log that never holds a form value.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend_fixture.h"

namespace Brisvale::Server::Testing {
namespace {

class IdentityLimit : public BackendFixture {
protected:
    // One write a second, ten at once.
    void Configure(ServeOptions& serve) override { serve.identityWritesPerSecond = 1; }
};

TEST_P(IdentityLimit, AFloodOfOneIdentityIsRefusedAndChangesNothingWhileOthersGoOn) {
    const std::string flooder = NewPlayer();  // the creation is its first write
    const std::string other = NewPlayer();
    int accepted = 1;
    int refused = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        const int status = Post("UserCoreUpdate_U", {{"id", flooder}, {"kind", "G"}, {"cnt", "1"}}).status;
        if (status == 200) {
            ++accepted;
        } else {
            EXPECT_EQ(status, 429);
            ++refused;
        }
    }
    // The burst of ten, and one more for every second the loop took (a slow build takes longer).
    const int refilled = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
    EXPECT_GE(accepted, 10);
    EXPECT_LE(accepted, 11 + refilled);
    EXPECT_EQ(Stores().players.Find(flooder)->gems, accepted - 1);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(Post("UserCoreUpdate_U", {{"id", other}, {"kind", "G"}, {"cnt", "1"}}).status, 200);
    // Reads are never limited.
    EXPECT_EQ(Post("UserInfoRestore_S", {{"id", flooder}, {"kind", "G"}}).status, 200);
}

class AddressLimit : public BackendFixture {
protected:
    void Configure(ServeOptions& serve) override { serve.addressWritesPerSecond = 1; }
};

TEST_P(AddressLimit, ManyIdentitiesFromOneAddressShareItsAllowance) {
    int refused = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) refused += Post("UserCreate_I", {{"id", NewIdentity()}}).status == 429;
    const int refilled = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
    EXPECT_GE(refused, 30 - 11 - refilled);
    EXPECT_GT(refused, 0);
}

class AccessLogFile : public BackendFixture {
protected:
    void Configure(ServeOptions& serve) override { serve.accessLog = (Folder() / "access.log").string(); }
};

TEST_P(AccessLogFile, OneLinePerRequestWithoutFormValues) {
    const std::string id = NewPlayer();
    Post("UserNameUpdate_US", {{"id", id}, {"name", "SecretName"}});
    PostPath("/games/PZ/PZ_" + id + ".asp", {});
    // A line is written after its reply has gone out, so the last one may still be on its way.
    std::string log;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        std::ifstream in(Folder() / "access.log");
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
        if (std::count(log.begin(), log.end(), '\n') >= 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_NE(log.find("POST /games/PZ/PZ_UserCreate_I.asp 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("POST /games/PZ/PZ_UserNameUpdate_US.asp 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("POST (unknown path) 404 "), std::string::npos) << log;
    EXPECT_EQ(log.find(id), std::string::npos) << log;
    EXPECT_EQ(log.find("SecretName"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
}

INSTANTIATE_TEST_SUITE_P(Storage, IdentityLimit, ::testing::Values(StorageKind::Sqlite), StorageName);
INSTANTIATE_TEST_SUITE_P(Storage, AddressLimit, ::testing::Values(StorageKind::Sqlite), StorageName);
INSTANTIATE_TEST_SUITE_P(Storage, AccessLogFile, ::testing::Values(StorageKind::Sqlite), StorageName);

}  // namespace
}  // namespace Brisvale::Server::Testing
