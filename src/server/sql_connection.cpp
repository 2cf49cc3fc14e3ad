// The dialect rewrite of statements and the transaction guard shared by both databases.
#include "server/sql_connection.h"

#include <cctype>
#include <charconv>

namespace Brisvale::Server {

namespace {

// Adapts shared statement text to SQLite or PostgreSQL, reads integers out of text rows and guards
// transactions. One left-to-right scan swaps the tokens for the words of a per-database table and
// copies the rest; it knows nothing of SQL quoting, so a token inside a literal is replaced too.
struct DialectWords {
    std::string_view serial;
    std::string_view greatest;
    std::string_view least;
    std::string_view forUpdate;
    bool questionParameters;  // $N becomes ?N
};

std::string Rewrite(std::string_view sql, const DialectWords& words) {
    // Member pointers let one token list serve both dialects; a new token needs an entry here, a
    // field and a word in each table.
    static constexpr std::pair<std::string_view, std::string_view DialectWords::*> tokens[] = {
        {"{serial}", &DialectWords::serial},
        {"{greatest}", &DialectWords::greatest},
        {"{least}", &DialectWords::least},
        {"{for_update}", &DialectWords::forUpdate},
    };
    std::string out;
    out.reserve(sql.size() + 16);
    for (std::size_t i = 0; i < sql.size();) {
        bool replaced = false;
        for (const auto& [token, word] : tokens) {
            if (sql.substr(i, token.size()) == token) {
                out += words.*word;
                i += token.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        if (words.questionParameters && sql[i] == '$' && i + 1 < sql.size() &&
            std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            // Only the dollar is swapped; later rounds copy the digits, so $12 becomes ?12 and
            // keeps its number.
            out += '?';
            ++i;
            continue;
        }
        out += sql[i++];
    }
    return out;
}

}  // namespace

std::int64_t SqlRows::Int(std::size_t row, std::size_t column) const {
    const std::string& text = Text(row, column);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A NULL column arrives as empty text and throws here instead of passing for 0.
    if (error != std::errc() || end != text.data() + text.size())
        throw StorageError("column " + std::to_string(column) + " is not an integer: '" + text + "'");
    return value;
}

SqlTransaction::SqlTransaction(SqlConnection& connection) : connection(connection) {
    connection.Begin();
}

SqlTransaction::~SqlTransaction() {
    if (!open) return;
    // A StorageError leaving a destructor would end the process.
    try {
        connection.Rollback();
    } catch (const StorageError&) {
        // The connection is marked broken and the pool drops it; nothing was committed.
    }
}

void SqlTransaction::Commit() {
    connection.Commit();
    // Cleared only once the commit has returned, so a commit that throws is still rolled back by
    // the destructor.
    open = false;
}

std::string RewriteForSqlite(std::string_view sql) {
    return Rewrite(sql, {"INTEGER PRIMARY KEY AUTOINCREMENT", "MAX", "MIN", "", true});
}

std::string RewriteForPostgres(std::string_view sql) {
    return Rewrite(sql, {"BIGSERIAL PRIMARY KEY", "GREATEST", "LEAST", " FOR UPDATE", false});
}

}  // namespace Brisvale::Server
