// The pool of database connections and the database URL forms the server accepts.
#include "server/connection_pool.h"

#include "server/postgres_connection.h"
#include "server/sqlite_connection.h"

namespace Brisvale::Server {

std::unique_ptr<ConnectionPool> ConnectionPool::Open(const std::string& url) {
    Factory factory;
    if (url.starts_with("sqlite:")) {
        std::string path = url.substr(7);
        // An in-memory database would be a different one for every connection of the pool.
        if (path.empty() || path == ":memory:")
            throw StorageError("sqlite: needs a file path, for instance sqlite:/var/lib/brisvale.db");
        factory = [path] { return std::make_unique<SqliteConnection>(path); };
    } else if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        factory = [url] { return std::make_unique<PostgresConnection>(url); };
    } else {
        throw StorageError("unknown database URL (use sqlite:PATH or postgresql://...)");
    }
    auto pool = std::make_unique<ConnectionPool>(std::move(factory));
    pool->Acquire();  // fails here, at start, when the database cannot be reached
    return pool;
}

ConnectionPool::ConnectionPool(Factory factory) : factory(std::move(factory)) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
    : pool(&pool), connection(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
    if (!connection || connection->IsBroken()) return;
    std::lock_guard lock(pool->mutex);
    pool->idle.push_back(std::move(connection));
}

ConnectionPool::Lease ConnectionPool::Acquire() {
    {
        std::lock_guard lock(mutex);
        if (!idle.empty()) {
            auto connection = std::move(idle.back());
            idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, factory());
}

}  // namespace Brisvale::Server
