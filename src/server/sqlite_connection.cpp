// SQLite side of the storage: WAL journal, a busy wait instead of lock errors, cached statements.
#include "server/sqlite_connection.h"

#include <sqlite3.h>

namespace Brisvale::Server {

namespace {

// Writers queue behind each other; a request waits at most this long for the write lock.
constexpr int kBusyTimeoutMs = 5000;

// One write turn per database file for the whole process.
std::shared_ptr<std::mutex> WriteTurnFor(const std::string& path) {
    static std::mutex registryMutex;
    static std::unordered_map<std::string, std::weak_ptr<std::mutex>> registry;
    std::lock_guard lock(registryMutex);
    std::shared_ptr<std::mutex> turn = registry[path].lock();
    if (!turn) registry[path] = turn = std::make_shared<std::mutex>();
    return turn;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) : writeTurn(WriteTurnFor(path)) {
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        db = nullptr;
        throw StorageError("cannot open " + path + ": " + reason);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    try {
        // WAL: readers never wait for the writer. A committed transaction is in the log before the
        // commit returns, so it survives the server being killed; NORMAL syncs the log at checkpoints,
        // so only a power loss can take the last commits back.
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=NORMAL");
        Execute("PRAGMA foreign_keys=ON");
        // A checkpoint syncs the file; done by a committing request it would stall that request, so
        // the server's maintenance does it instead (and SQLite when the last connection closes).
        Execute("PRAGMA wal_autocheckpoint=0");
        // Pages read through a memory map instead of a read call each.
        Execute("PRAGMA mmap_size=1073741824");
    } catch (...) {
        sqlite3_close(db);
        db = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
    sqlite3_close(db);
}

void SqliteConnection::Fail(const std::string& what) const {
    throw StorageError(what + ": " + sqlite3_errmsg(db));
}

void SqliteConnection::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : "unknown error";
        sqlite3_free(message);
        throw StorageError(std::string(sql) + ": " + reason);
    }
}

sqlite3_stmt* SqliteConnection::Prepared(const std::string& sql) {
    if (auto found = statements.find(sql); found != statements.end()) return found->second;
    const std::string rewritten = RewriteForSqlite(sql);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, rewritten.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK)
        Fail("prepare '" + rewritten + "'");
    statements.emplace(sql, statement);
    return statement;
}

SqlRows SqliteConnection::Query(const std::string& sql, SqlParams params) {
    sqlite3_stmt* statement = Prepared(sql);
    // A write outside a transaction is a transaction of its own and takes its turn too.
    std::unique_lock<std::mutex> ownTurn;
    if (!heldTurn && !sqlite3_stmt_readonly(statement)) ownTurn = std::unique_lock(*writeTurn);
    struct Reset {
        sqlite3_stmt* statement;
        ~Reset() {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    } reset{statement};
    int index = 1;
    for (const SqlValue& value : params) {
        int rc = std::holds_alternative<std::int64_t>(value)
                     ? sqlite3_bind_int64(statement, index, std::get<std::int64_t>(value))
                     : sqlite3_bind_text64(statement, index, std::get<std::string>(value).data(),
                                           std::get<std::string>(value).size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc != SQLITE_OK) Fail("bind parameter " + std::to_string(index));
        ++index;
    }
    SqlRows result;
    const int columns = sqlite3_column_count(statement);
    for (;;) {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) Fail("step '" + sql + "'");
        auto& row = result.rows.emplace_back();
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(statement, c);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                             text ? sqlite3_column_bytes(statement, c) : 0);
        }
    }
    return result;
}

void SqliteConnection::Maintain() {
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        Fail("checkpoint");
}

void SqliteConnection::Begin() {
    heldTurn = std::unique_lock(*writeTurn);
    try {
        Execute("BEGIN IMMEDIATE");
    } catch (...) {
        heldTurn = {};
        throw;
    }
}

void SqliteConnection::Commit() {
    Execute("COMMIT");
    heldTurn = {};
}

void SqliteConnection::Rollback() {
    if (!sqlite3_get_autocommit(db)) Execute("ROLLBACK");
    heldTurn = {};
}

}  // namespace Brisvale::Server
