// A connection to the server's SQLite database file (WAL), with its statements prepared once.
#pragma once

#include "server/sql_connection.h"

#include <memory>
#include <string>
#include <unordered_map>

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

private:
    sqlite3_stmt* Prepared(const std::string& sql);
    void Execute(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;

    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
};

}  // namespace Brisvale::Server
