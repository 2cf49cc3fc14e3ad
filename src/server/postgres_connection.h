// A connection to a PostgreSQL database (libpqxx), with its statements prepared once.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "server/sql_connection.h"

namespace Brisvale::Server {

class PostgresConnection : public SqlConnection {
public:
    // `url` is a libpq connection URI (postgresql://user@host:port/db); throws StorageError.
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlRows Query(const std::string& sql, SqlParams params = {}) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void LockForMigration() override;
    bool IsBroken() const override { return broken; }

private:
    const std::string& PreparedName(const std::string& sql);

    // The libpqxx connection and the open transaction, kept out of this header.
    struct Link;
    std::unique_ptr<Link> link;
    std::unordered_map<std::string, std::string> statementNames;
    bool broken = false;
};

}  // namespace Brisvale::Server
