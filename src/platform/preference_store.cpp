// The player's persistent key-value store on SQLite: schema, write-through, damaged and unwritable files.
#include "platform/preference_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <variant>

#include <sqlite3.h>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

namespace {

// Keeps preferences in a map in memory and mirrors each change to an SQLite table. Getters read
// the map alone; setters change it first, then write the row, and each entry remembers whether its
// write succeeded. Open picks the mode: File writes through, ReadOnly keeps changes in memory and
// reports them as errors, Memory never touches the database after opening. Damaged files are moved
// aside and replaced by a new store. Save retries failed writes and, in ReadOnly mode, first tries
// to connect again. The database handle and its prepared statements are created in Connect and
// released together in Disconnect.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
// One statement serves new and existing keys, and it replaces the kind with the value, so a key
// may change from integer to text.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr int kBusyTimeoutMs = 2000;  // another instance of the game may hold the file for a moment

// The `kind` column holds the index of the value's alternative: 0 integer, 1 float, 2 text.
constexpr int kIntKind = 0;
constexpr int kFloatKind = 1;
constexpr int kTextKind = 2;

// Without a handle there is no connection to ask, so the generic text for the code is used.
std::string Message(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

bool IsDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs `sql` and hands back the first column of its first row ("" when it returns no rows).
int QueryText(sqlite3* db, const char* sql, std::string& result) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    result.clear();
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        // A NULL column gives a null pointer and leaves `result` empty. Passing the byte count
        // keeps text with embedded zero bytes whole.
        if (const unsigned char* text = sqlite3_column_text(statement, 0))
            result.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, 0));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// A read-only URI for `path`; SQLite wants '%', '?' and '#' (and anything unusual) escaped.
std::string FileUri(const std::filesystem::path& path, const char* parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned, because c >> 4 indexes kHex and a negative char would index before it. "/a b?"
    // becomes "/a%20b%3F"; an unescaped '?' would start the parameters.
    for (unsigned char c : path.string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    uri += parameters;
    return uri;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    // Appends to the name itself, where operator/ would add a folder level: "prefs.sqlite" with
    // "-wal" gives "prefs.sqlite-wal".
    result += suffix;
    return result;
}

// Builds the middle of a log message, such as save "volume". A null key leaves just the action,
// for operations on the whole store.
std::string Describe(std::string_view action, const std::string_view* key) {
    std::string text(action);
    if (key) {
        text += " \"";
        text += *key;
        text += '"';
    }
    return text;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column))
                : std::string();
}

// Tries HOME, then the user database, then the current folder. An empty HOME counts as unset;
// otherwise the data path would become relative.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) return user->pw_dir;
    Debug::LogWarning("PlayerPrefs: no home folder known; using the current folder");
    return ".";
}

}  // namespace

PreferenceStore::PreferenceStore(Mode mode, std::filesystem::path path) : mode(mode), path(std::move(path)) {}

PreferenceStore::~PreferenceStore() {
    // The database is closed before the lock is released, so another instance that gets the lock
    // does not meet this connection still open.
    Disconnect();
    if (lockFd >= 0) close(lockFd);
}

// The lock sits in a file of its own, so it stays in place when MoveAside renames the database.
std::filesystem::path PreferenceStore::LockPath(const std::filesystem::path& path) {
    return WithSuffix(path, ".lock");
}

// Returns false only when somebody else holds the lock. If the lock file cannot be created or
// locking fails for another reason, it returns true and goes on unlocked, so that Connect can find
// out whether the store is writable. The lock lasts as long as lockFd is open. A second store on
// the same path within one process is refused too, since flock treats each open separately.
bool PreferenceStore::TakeLock() {
    lockFd = open(LockPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) return true;
    if (flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    // Read before close(), which may overwrite errno.
    const bool held = errno == EWOULDBLOCK;
    close(lockFd);
    lockFd = -1;
    return !held;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    // The empty path does no harm: in Memory mode writes, deletes and Save return before they use
    // a path or a handle.
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(Mode::Memory, {}));
}

// Hands back a usable store whatever happens to the file; the mode tells how far changes reach.
// The kind of file is checked first, then the lock, then emptiness, and only then does SQLite open
// it. On the final return `error` receives the reason the file cannot be written, or an empty text
// when it can.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& path,
                                                       std::string* error) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(Mode::File, path));
    std::string reason;
    // Starting from Unwritable sends an empty path, which never reaches Connect, into the ReadOnly
    // branch below.
    ConnectResult result = ConnectResult::Unwritable;
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    const bool exists = std::filesystem::exists(status);
    if (path.empty()) {
        reason = "no file named";
    } else if (exists && !std::filesystem::is_regular_file(status) &&
               !std::filesystem::is_directory(status)) {
        // A pipe or a device would block or feed the start for ever: never opened.
        store->mode = Mode::Memory;
        Debug::LogError("PlayerPrefs: " + path.string() +
                        " is not a regular file; the game plays on without saving anything");
        return store;
    } else if (!store->TakeLock()) {
        store->mode = Mode::Memory;
        // Loads the saved values once; as the mode is Memory, later sets count as stored and never
        // reach the file that the other copy owns.
        store->LoadReadOnly();
        Debug::LogError("PlayerPrefs: another copy of the game is running with " + path.string() +
                        "; this one starts from its saved values and keeps its changes only until it closes");
        return store;
    } else if (exists && std::filesystem::is_regular_file(status) &&
               std::filesystem::file_size(path, failure) == 0 &&
               !std::filesystem::exists(WithSuffix(path, "-wal"), failure)) {
        // An empty file would pass for a new player without a word.
        result = ConnectResult::Damaged;
        // This applies only without a log beside the file: with a "-wal" present the content may
        // still be in the log, so Connect has to look.
        reason = "0 bytes long";
    } else {
        result = store->Connect(reason);
    }
    if (result == ConnectResult::Damaged) {
        // Copied because MoveAside and the second Connect both reuse `reason`. The second Connect
        // is not followed by another move, so a store that fails twice ends up ReadOnly.
        std::string damage = reason;
        std::filesystem::path aside;
        if (store->MoveAside(aside, reason)) {
            Debug::LogError("PlayerPrefs: " + path.string() + " is damaged (" + damage + "); moved it to " +
                            aside.string() + " and started a new store");
            result = store->Connect(reason);
        } else {
            reason =
                "it is damaged (" + damage + ") and could not be moved to " + aside.string() + ": " + reason;
        }
    }
    if (result != ConnectResult::Connected) {
        // Connect may fail with the handle still open, and LoadReadOnly puts its own handle into
        // `db`, so the old one has to go first.
        store->Disconnect();
        store->mode = Mode::ReadOnly;
        store->unwritableReason = reason;
        // Damaged content is left alone rather than half read.
        if (result == ConnectResult::Unwritable && !path.empty()) store->LoadReadOnly();
        Debug::LogError("PlayerPrefs: " + path.string() + " cannot be written (" + reason +
                        "); changes last only until the game closes");
    }
    if (error) *error = store->unwritableReason;
    return store;
}

// The override is used as it is; the other two get a "brisvale" folder: XDG_DATA_HOME=/data gives
// /data/brisvale/prefs.sqlite. A folder that cannot be created is logged and the path still
// returned; Open then reports the store as unwritable.
std::filesystem::path PreferenceStore::DefaultPath(const std::string& dataDirOverride) {
    std::filesystem::path folder;
    if (!dataDirOverride.empty()) {
        folder = dataDirOverride;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        folder = std::filesystem::path(xdg) / "brisvale";
    } else {
        folder = HomeFolder() / ".local" / "share" / "brisvale";
    }
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure)
        Debug::LogError("PlayerPrefs: cannot create the folder " + folder.string() + ": " +
                        failure.message());
    return folder / "prefs.sqlite";
}

// Inspects the file, opens it for writing, sets the journal up, creates the table, prepares the
// statements and loads the rows, in that order. Success replaces the cache with the file's
// content. On failure the handle may stay open, and the callers follow up with Disconnect or
// MoveAside.
PreferenceStore::ConnectResult PreferenceStore::Connect(std::string& reason) {
    Disconnect();
    reason.clear();
    if (!Inspect(reason)) return ConnectResult::Damaged;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails; it supplies the message and
        // must still be closed.
        reason = Message(db, rc);
        return ConnectResult::Unwritable;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite quietly opens a write-protected file for reading only.
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file is write-protected";
        return ConnectResult::Unwritable;
    }
    std::string result;
    rc = QueryText(db, "PRAGMA journal_mode=WAL", result);
    if (rc == SQLITE_OK && result != "wal") {
        reason = "cannot keep a write-ahead log (journal mode " + result + ")";
        return ConnectResult::Unwritable;
    }
    // Durability: WAL with synchronous=NORMAL. A commit has been handed to the kernel with write()
    // before sqlite3_step returns, so it survives the process being killed at any moment; a crash of
    // the whole machine may lose the newest commits but never corrupts the file, and Save() syncs.
    // synchronous=FULL would add an fsync to every set (about six times slower) for power loss only.
    if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA synchronous=NORMAL", result);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    // Has to follow the table's creation, because preparing a statement on a missing table fails.
    // Such a failure counts as Unwritable, not as damage, so the file stays where it is.
    if (rc == SQLITE_OK && !PrepareStatements(reason)) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK) {
        if (reason.empty()) reason = Message(db, rc);
        return IsDamage(rc) ? ConnectResult::Damaged : ConnectResult::Unwritable;
    }
    cache.clear();
    rc = LoadRows(reason);
    // LoadRows ends with SQLITE_DONE when it has read the last row; other codes mean it stopped
    // early.
    if (rc == SQLITE_DONE) return ConnectResult::Connected;
    return IsDamage(rc) ? ConnectResult::Damaged : ConnectResult::Unwritable;
}

// Returns false only for content to be set aside: a damaged file or a foreign `prefs` table. A
// busy or unreadable file still counts as sound, since moving it away would cost the player good
// data; the writing connection then meets the same trouble and reports it.
bool PreferenceStore::Inspect(std::string& reason) const {
    // A connection that only reads: closing it neither checkpoints nor removes the log, so a damaged
    // file and its log are set aside exactly as they were found.
    sqlite3* reader = nullptr;
    if (sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(reader);
        return true;  // nothing to read yet (a new store), or the writing connection will tell why
    }
    sqlite3_busy_timeout(reader, kBusyTimeoutMs);
    std::string result;
    // The check gives the single row "ok" for a sound file; otherwise its first row describes the
    // first problem, and that becomes the reason.
    int rc = QueryText(reader, "PRAGMA quick_check", result);
    bool sound = rc == SQLITE_OK && result == "ok";
    if (rc != SQLITE_OK) {
        reason = Message(reader, rc);
        sound = !IsDamage(rc);
    } else if (!sound) {
        reason = "integrity check: " + result;
    }
    if (sound)
        rc = QueryText(reader, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                       result);
    // "0" means no table yet, which Connect will create.
    if (sound && rc == SQLITE_OK && result != "0") {
        sqlite3_stmt* probe = nullptr;
        // Preparing alone proves that the three columns exist; no row is read.
        rc = sqlite3_prepare_v2(reader, kSelectAll, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        // A table of our name with other columns is somebody else's data: set aside, like damage.
        if (rc != SQLITE_OK) {
            reason = "not a preference store: " + Message(reader, rc);
            sound = false;
        }
    }
    sqlite3_close(reader);
    return sound;
}

bool PreferenceStore::PrepareStatements(std::string& reason) {
    // Both arrays run in parallel, so a new statement needs an entry in each, a matching loop
    // bound and a place in Disconnect's list. If one fails, those already prepared stay for
    // Disconnect to finalize.
    sqlite3_stmt** targets[] = {&upsertStatement, &deleteStatement, &deleteAllStatement};
    const char* sql[] = {kUpsert, kDelete, kDeleteAll};
    for (int i = 0; i < 3; ++i) {
        if (sqlite3_prepare_v3(db, sql[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr) != SQLITE_OK) {
            reason = Message(db, SQLITE_ERROR);
            return false;
        }
    }
    return true;
}

// Adds rows to the cache without clearing it; callers see to that. A row whose kind and storage
// type disagree is skipped with a warning, so one odd value does not cost the rest. Its key then
// reads as absent, while the row stays in the file until it is set or deleted.
int PreferenceStore::LoadRows(std::string& reason) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) break;
        std::string key = ColumnText(statement, 0);
        int kind = sqlite3_column_int(statement, 1);
        int type = sqlite3_column_type(statement, 2);
        // Marked as stored, because the value has just come from the file.
        Entry entry{0, true};
        if (kind == kIntKind && type == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(statement, 2);
            // An integer row holding 3000000000 does not fit an int; type -1, which no SQLite type
            // uses, makes the row be skipped below instead of wrapping.
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                type = -1;
            entry.value = static_cast<int>(number);
        } else if (kind == kFloatKind && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            // A whole number in a float row is accepted as well: 3 loads as 3.0.
            entry.value = static_cast<float>(sqlite3_column_double(statement, 2));
        } else if (kind == kFloatKind && type == SQLITE_NULL) {
            entry.value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
        } else if (kind == kTextKind && type == SQLITE_TEXT) {
            entry.value = ColumnText(statement, 2);
        } else {
            type = -1;
        }
        if (type == -1) {
            Debug::LogWarning("PlayerPrefs: ignoring the unreadable value of \"" + key + "\" in " +
                              path.string());
            continue;
        }
        cache.insert_or_assign(std::move(key), std::move(entry));
    }
    // The message is taken before finalizing, while it still belongs to this statement's error.
    // This also covers a failed prepare, which skips the loop.
    if (rc != SQLITE_DONE) reason = Message(db, rc);
    sqlite3_finalize(statement);
    return rc;
}

void PreferenceStore::LoadReadOnly() {
    // The second form reads a file whose folder does not even allow the lock files of a plain open.
    for (const char* parameters : {"?mode=ro", "?immutable=1"}) {
        std::string uri = FileUri(path, parameters);
        std::string ignored;
        bool loaded =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            LoadRows(ignored) == SQLITE_DONE;
        // Runs after failed attempts too, since those can leave a handle open. The values are in
        // the cache by now, so no connection is kept.
        Disconnect();
        if (loaded) return;
        // Rows from a half-finished attempt must not mix with the next one. If both forms fail,
        // the cache stays empty and getters return their defaults.
        cache.clear();
    }
}

// Statements are finalized before the handle is closed, because sqlite3_close refuses while any
// remain. Null pointers are accepted by both calls, so this may run repeatedly or on a store that
// was never connected.
void PreferenceStore::Disconnect() {
    for (sqlite3_stmt** statement : {&upsertStatement, &deleteStatement, &deleteAllStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

// Closes the connection first, so that SQLite does not keep working on files that are being
// renamed. On success `aside` names the new place; on failure `reason` says why.
bool PreferenceStore::MoveAside(std::filesystem::path& aside, std::string& reason) {
    Disconnect();
    std::string base = path.string() + ".corrupt-" + Timestamp();
    aside = base;
    std::error_code failure;
    // Two moves within the same second would share a name; the later one gets "-2", then "-3", so
    // an earlier copy is not overwritten.
    for (int counter = 2; std::filesystem::exists(aside, failure); ++counter)
        aside = base + "-" + std::to_string(counter);
    // The log and its index go with the file: a new store must not replay the old log.
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path from = WithSuffix(path, suffix);
        if (!suffix.empty() && !std::filesystem::exists(from, failure)) continue;
        // The suffix goes behind the new name, since SQLite finds a log by the database's name;
        // the set can still be opened together.
        std::filesystem::rename(from, WithSuffix(aside, suffix), failure);
        if (failure) {
            reason = failure.message();
            return false;
        }
    }
    return true;
}

// Null means either an absent key or a value of another type. After SetInt("volume", 3),
// Find<float> gives null and GetFloat returns its default, not 3.0. The pointer refers into the
// cache and must not outlive a change to that entry.
template <typename T>
const T* PreferenceStore::Find(std::string_view key) const {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second.value);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

// True for a value of any type, so a getter of a different type may still return its default.
bool PreferenceStore::HasKey(std::string_view key) const {
    return cache.find(key) != cache.end();
}

// Updates the cache before writing, so getters see the new value even if the write fails. The
// result of the write is kept in `stored`, which is how Save finds what to retry.
template <typename T, typename Argument>
bool PreferenceStore::Put(std::string_view key, const Argument& value) {
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache.emplace(std::string(key), Entry{Value(std::in_place_type<T>, value), false}).first;
    } else if (T* current = std::get_if<T>(&it->second.value)) {
        // Setting 5 twice costs one database write. If the first write failed, `stored` is false
        // and the second set tries again. NaN never equals itself, so it is written each time.
        if (it->second.stored && *current == value) return true;
        *current = value;
    } else {
        // The key held another type: the value switches to T, and Write will store the matching
        // kind.
        it->second.value.template emplace<T>(value);
    }
    // Passes the map's own key and value, which stay alive while SQLite uses the bound pointers.
    it->second.stored = Write(it->first, it->second.value);
    return it->second.stored;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Put<int>(key, value);
}
bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return Put<float>(key, value);
}
bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Put<std::string>(key, value);
}

bool PreferenceStore::Write(std::string_view key, const Value& value) {
    // Reporting success makes the entry count as stored, so nothing is held back for a later Save.
    if (mode == Mode::Memory) return true;
    if (mode == Mode::ReadOnly) {
        ReportUnwritable("save", &key);
        return false;
    }
    // SQLITE_STATIC means SQLite keeps the pointer without copying. The buffers must last until
    // Execute clears the bindings.
    sqlite3_bind_text64(upsertStatement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    // The index is written as the kind, so reordering the alternatives of Value would misread
    // existing files.
    sqlite3_bind_int(upsertStatement, 2, static_cast<int>(value.index()));
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsertStatement, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        // A float widens to double exactly, so LoadRows gets the same float back.
        sqlite3_bind_double(upsertStatement, 3, *real);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text64(upsertStatement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return Execute(upsertStatement, "save", &key);
}

// The cache entry goes first, so the key reads as absent even if the file cannot be changed. The
// statement runs even when the key was not cached, which also removes a row that LoadRows had
// skipped. Deleting an unknown key succeeds.
bool PreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
    if (mode == Mode::Memory) return true;
    if (mode == Mode::ReadOnly) {
        ReportUnwritable("delete", &key);
        return false;
    }
    sqlite3_bind_text64(deleteStatement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Execute(deleteStatement, "delete", &key);
}

bool PreferenceStore::DeleteAll() {
    cache.clear();
    if (mode == Mode::Memory) return true;
    if (mode == Mode::ReadOnly) {
        ReportUnwritable("delete every key", nullptr);
        return false;
    }
    return Execute(deleteAllStatement, "delete every key", nullptr);
}

// In ReadOnly mode this is the point where the store can recover: a successful Reconnect switches
// to File, and the loop below writes what differs. Returns false if a retry or the final sync
// fails.
bool PreferenceStore::Save() {
    if (mode == Mode::Memory) return true;
    if (mode == Mode::ReadOnly && !Reconnect()) {
        ReportUnwritable("save", nullptr);
        return false;
    }
    // Values whose write failed earlier (no space then) get another chance.
    bool saved = true;
    for (auto& [key, entry] : cache) {
        if (entry.stored) continue;
        // Written before `saved` is combined, so one failure does not keep the remaining entries
        // from being tried.
        entry.stored = Write(key, entry.value);
        saved = saved && entry.stored;
    }
    // Moves the log's content into the database file and syncs it. PASSIVE does not wait for other
    // connections.
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Debug::LogError("PlayerPrefs: could not sync " + path.string() + ": " + Message(db, rc));
        return false;
    }
    return saved;
}

// Connects again and makes the file match this run, which wins over the rows found there. With a=1
// and b=2 on file and b=3 and c=4 in memory, a is deleted, b and c are marked unsaved, and Save
// then writes both. A damaged file counts as failure here; moving one aside is left to Open.
bool PreferenceStore::Reconnect() {
    if (path.empty()) return false;
    // Connect refills the cache from the file, so this run's values are set apart first and put
    // back on either outcome.
    auto held = std::move(cache);
    std::string reason;
    if (Connect(reason) != ConnectResult::Connected) {
        Disconnect();
        cache = std::move(held);
        if (!reason.empty()) unwritableReason = reason;
        return false;
    }
    mode = Mode::File;
    auto onFile = std::move(cache);
    cache = std::move(held);
    for (const auto& [key, entry] : onFile) {
        // A key on file but not in memory was deleted while the file could not be written, so the
        // deletion is made up for now.
        if (cache.find(key) != cache.end()) continue;
        sqlite3_bind_text64(deleteStatement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        std::string_view name = key;
        Execute(deleteStatement, "delete", &name);
    }
    for (auto& [key, entry] : cache) {
        auto stored = onFile.find(key);
        // Equal values keep their `stored` mark and are not written again.
        if (stored == onFile.end() || stored->second.value != entry.value) entry.stored = false;
    }
    Debug::Log("PlayerPrefs: " + path.string() + " can be written again; saving what this run holds");
    return true;
}

// Expects a statement with its values bound and leaves it ready for the next use, whether it
// succeeded or not.
bool PreferenceStore::Execute(sqlite3_stmt* statement, std::string_view action, const std::string_view* key) {
    int rc = sqlite3_step(statement);
    // Taken before the reset, so that later calls on the connection cannot replace the message.
    std::string failure = rc == SQLITE_DONE ? std::string() : Message(db, rc);
    // Resetting ends the run and lets go of its locks; clearing the bindings drops pointers to
    // caller memory that may soon be gone.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    Debug::LogError("PlayerPrefs: could not " + Describe(action, key) + " in " + path.string() + ": " +
                    failure);
    return false;
}

// Used where no database call was made, so the text comes from the reason kept by Open or the
// latest failed Reconnect.
void PreferenceStore::ReportUnwritable(std::string_view action, const std::string_view* key) const {
    Debug::LogError("PlayerPrefs: could not " + Describe(action, key) + ": " + path.string() +
                    " cannot be written (" + unwritableReason + ")");
}

}  // namespace Brisvale::Platform
