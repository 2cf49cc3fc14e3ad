// A connection to the server's SQLite database file (WAL), with its statements prepared once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/sql_connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Brisvale::Server {

class SqliteConnection : public SqlConnection {
public:
    // Opens or creates the file; throws StorageError when it cannot.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlRows Query(const std::string& sql, SqlParams params = {}) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void LockForMigration() override {}  // the write transaction already excludes other processes
    bool IsBroken() const override { return false; }
    // Moves the log into the database file (a passive checkpoint: writers and readers go on).
    void Maintain() override;

private:
    sqlite3_stmt* Prepared(const std::string& sql);
    void Execute(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;

    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    // Writers of this process take turns here, so they queue at once instead of in SQLite's busy
    // handler, which sleeps in steps of up to 100 ms. Other processes still meet the busy handler.
    std::shared_ptr<std::mutex> writeTurn;
    std::unique_lock<std::mutex> heldTurn;
};

}  // namespace Brisvale::Server
