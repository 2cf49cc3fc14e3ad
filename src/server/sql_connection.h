// One connection to the server's database: parameterised statements, transactions, the SQL dialect.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Brisvale::Server {

// Statement parameters: every value reaches the database through a bound parameter, never as SQL text.
using SqlValue = std::variant<std::int64_t, std::string>;
using SqlParams = std::initializer_list<SqlValue>;

// Every column read back as text; NULL reads as the empty text (statements COALESCE where it matters).
struct SqlRows {
    std::vector<std::vector<std::string>> rows;

    bool empty() const { return rows.empty(); }
    std::size_t size() const { return rows.size(); }
    const std::string& Text(std::size_t row, std::size_t column) const { return rows.at(row).at(column); }
    std::int64_t Int(std::size_t row, std::size_t column) const;
};

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Statements are written once for both databases: parameters as $1, $2 ..., and the tokens
// {serial} (an auto-numbered primary key), {greatest} and {least} (two-argument maximum and minimum) and
// {for_update} (row lock of a read inside a write transaction), which each connection rewrites for its
// dialect. Any failure throws StorageError; a connection that failed may be broken and is dropped by the
// pool.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    virtual SqlRows Query(const std::string& sql, SqlParams params = {}) = 0;
    // A write transaction takes the database's write lock at once, so it never fails half-way for a
    // lock that a reader upgraded.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Serialises schema migrations between processes that start together on one database.
    virtual void LockForMigration() = 0;
    virtual bool IsBroken() const = 0;
    // Housekeeping the server runs about once a second on one connection, off the request path.
    virtual void Maintain() {}
};

// Rolls back unless committed; the storage's operations hold one of these for every write.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void Commit();

private:
    SqlConnection& connection;
    bool open = true;
};

// The dialect rewrite of the statement text (never of values).
std::string RewriteForSqlite(std::string_view sql);
std::string RewriteForPostgres(std::string_view sql);

}  // namespace Brisvale::Server
