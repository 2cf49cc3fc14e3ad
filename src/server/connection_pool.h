// Database connections shared by the request threads: one lease per request, broken ones replaced.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/sql_connection.h"

namespace Brisvale::Server {

class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<SqlConnection>()>;

    // `url` is "sqlite:PATH" or "postgresql://..." (also "postgres://"); throws StorageError for any
    // other form and when the first connection cannot be made.
    static std::unique_ptr<ConnectionPool> Open(const std::string& url);

    explicit ConnectionPool(Factory factory);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection);
        ~Lease();
        Lease(Lease&&) = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        SqlConnection& operator*() const { return *connection; }
        SqlConnection* operator->() const { return connection.get(); }

    private:
        ConnectionPool* pool;
        std::unique_ptr<SqlConnection> connection;
    };

    // An idle connection, or a new one when all are in use.
    Lease Acquire();

private:
    Factory factory;
    std::mutex mutex;
    std::vector<std::unique_ptr<SqlConnection>> idle;
};

}  // namespace Brisvale::Server
