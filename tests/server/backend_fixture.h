// The real backend on loopback over a temporary database, SQLite or the throwaway PostgreSQL
// cluster; tests post the game's forms to it and read the rows back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/backend_server.h"

namespace Brisvale::Server::Testing {

enum class StorageKind { Sqlite, Postgres };

struct Answer {
    int status = 0;
    std::string body;
    nlohmann::json rows = nlohmann::json::array();  // the UserInfo array; empty when the body has none
};

class BackendFixture : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Changes the options of the test's server before it starts.
    virtual void Configure(ServeOptions&) {}
    const std::filesystem::path& Folder() const { return folder; }

    // `script` is the operation's part of the path, for instance "UserCreate_I".
    Answer Post(const std::string& script, const httplib::Params& form);
    Answer PostPath(const std::string& path, const httplib::Params& form);
    Answer GetPath(const std::string& path);
    // Any method with a raw form body.
    Answer Send(const std::string& method, const std::string& path, const std::string& body);
    // A new identity with an account made through UserCreate_I.
    std::string NewPlayer();
    static std::string NewIdentity();
    // "U" and the identity's last five digits.
    static std::string DefaultName(const std::string& id);

    BackendStores& Stores() { return server->Stores(); }
    // A text of every row of every table, to show that a refused request changed nothing.
    std::string Snapshot();

    ServeOptions options;

private:
    std::filesystem::path folder;
    std::unique_ptr<BackendServer> server;
    std::thread serving;
    std::unique_ptr<httplib::Client> client;
};

std::string StorageName(const ::testing::TestParamInfo<StorageKind>& info);

// Runs a fixture's tests on both databases.
#define BRISVALE_ON_BOTH_DATABASES(Fixture)                                                         \
    INSTANTIATE_TEST_SUITE_P(Storage, Fixture,                                                      \
                             ::testing::Values(::Brisvale::Server::Testing::StorageKind::Sqlite,    \
                                               ::Brisvale::Server::Testing::StorageKind::Postgres), \
                             ::Brisvale::Server::Testing::StorageName)

}  // namespace Brisvale::Server::Testing
