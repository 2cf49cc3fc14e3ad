// PostgreSQL side of the storage: one libpqxx connection, prepared statements, explicit transactions.
#include "server/postgres_connection.h"

#include <vector>

#include <pqxx/pqxx>

namespace Brisvale::Server {

namespace {

// Any number, shared by every server process on the database, that names the migration lock.
constexpr std::int64_t kMigrationLockKey = 0x42726973;

// Runs the stores' SQL on one PostgreSQL connection. Query prepares a statement on first use,
// sends its parameters as text and returns copied rows. Between Begin and Commit or Rollback it
// works in the open transaction; otherwise each call commits by itself. Failures to connect,
// query, begin or commit leave as StorageError, and broken marks a connection that should not be
// used again.
std::vector<std::string> AsTexts(SqlParams params) {
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const SqlValue& value : params) {
        if (const auto* number = std::get_if<std::int64_t>(&value))
            texts.push_back(std::to_string(*number));
        else
            texts.push_back(std::get<std::string>(value));
    }
    return texts;
}

// Copies each field, so the rows outlive the libpqxx result. NULL becomes an empty string, so a
// statement that must tell the two apart needs COALESCE.
SqlRows AsRows(const pqxx::result& result) {
    SqlRows rows;
    rows.rows.reserve(result.size());
    for (const auto& row : result) {
        auto& out = rows.rows.emplace_back();
        out.reserve(row.size());
        for (const auto& field : row) out.emplace_back(field.is_null() ? "" : field.c_str(), field.size());
    }
    return rows;
}

}  // namespace

struct PostgresConnection::Link {
    explicit Link(const std::string& url) : connection(url) {}

    pqxx::connection connection;
    // Declared after connection so that it is destroyed first; an open transaction needs its
    // connection to roll back.
    std::unique_ptr<pqxx::work> transaction;
};

PostgresConnection::PostgresConnection(const std::string& url) {
    try {
        link = std::make_unique<Link>(url);
    } catch (const std::exception& error) {
        throw StorageError(std::string("cannot connect to PostgreSQL: ") + error.what());
    }
}

PostgresConnection::~PostgresConnection() {
    try {
        link.reset();
    } catch (...) {
        // The server side rolls an open transaction back when the connection closes.
    }
}

const std::string& PostgresConnection::PreparedName(const std::string& sql) {
    // The key is the SQL before rewriting, and names count up as s0, s1 and so on. prepare runs
    // before emplace, so a statement the server rejects is not remembered as prepared.
    if (auto found = statementNames.find(sql); found != statementNames.end()) return found->second;
    std::string name("s");
    name += std::to_string(statementNames.size());
    link->connection.prepare(name, RewriteForPostgres(sql));
    return statementNames.emplace(sql, std::move(name)).first->second;
}

SqlRows PostgresConnection::Query(const std::string& sql, SqlParams params) {
    try {
        const std::string& name = PreparedName(sql);
        const std::vector<std::string> texts = AsTexts(params);
        if (link->transaction)
            return AsRows(link->transaction->exec_prepared(name, pqxx::prepare::make_dynamic_params(texts)));
        // libpqxx allows one transaction object at a time on a connection, so this one is made
        // only when none is open.
        pqxx::nontransaction autocommit(link->connection);
        return AsRows(autocommit.exec_prepared(name, pqxx::prepare::make_dynamic_params(texts)));
    } catch (const pqxx::broken_connection& error) {
        // Handled ahead of std::exception, its base class. An ordinary SQL error takes the other
        // branch and leaves broken alone.
        broken = true;
        throw StorageError(error.what());
    } catch (const std::exception& error) {
        throw StorageError(error.what());
    }
}

void PostgresConnection::Begin() {
    try {
        link->transaction = std::make_unique<pqxx::work>(link->connection);
    } catch (const std::exception& error) {
        broken = true;
        throw StorageError(error.what());
    }
}

void PostgresConnection::Commit() {
    try {
        link->transaction->commit();
        // Clearing it sends later queries back to autocommit and makes a later Rollback do
        // nothing.
        link->transaction.reset();
    } catch (const std::exception& error) {
        // pqxx::in_doubt_error included: the outcome is unknown, so the connection is not reused.
        link->transaction.reset();
        broken = true;
        throw StorageError(error.what());
    }
}

void PostgresConnection::Rollback() {
    if (!link->transaction) return;
    try {
        link->transaction->abort();
    } catch (const std::exception& error) {
        // A failed abort is not thrown on; callers learn of it only through broken.
        broken = true;
    }
    link->transaction.reset();
}

void PostgresConnection::LockForMigration() {
    // The lock lasts until its transaction ends, so Begin must come first. In autocommit it would
    // be released as soon as this statement finished, and a second process would not wait for the
    // migration.
    Query("SELECT pg_advisory_xact_lock($1)", {kMigrationLockKey});
}

}  // namespace Brisvale::Server
