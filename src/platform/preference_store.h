// The player's persistent key-value store: integers, floats and texts by key in one SQLite file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Brisvale::Platform {

// Every set is its own committed transaction before it returns, so a write that returned true survives
// the process being killed at any later moment. Values are cached: gets never touch the file.
// Main thread only.
class PreferenceStore {
public:
    // Opens or creates the store at `path`. A damaged or empty (0-byte) file is moved aside to
    // "<name>.corrupt-<time>" (kept, never deleted) and a fresh store is started, with one logged error
    // naming both paths. Never null: when the file cannot be written (read-only folder, no space,
    // unreadable) the store holds what could be read, every set logs an error and returns false, and
    // `error` gets the reason; each Save tries to open the file again and then writes what this run
    // holds. Two cases play on in memory after one logged error (every set succeeds, nothing is
    // written): a path that is no regular file (a pipe would block the start for ever), and a file that
    // another running copy of the game holds (its writes would stall each of ours); the second copy
    // starts from the values the file holds.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path,
                                                 std::string* error = nullptr);
    // A store that lives only as long as the process; every set succeeds.
    static std::unique_ptr<PreferenceStore> OpenInMemory();
    // "<dataDirOverride>/prefs.sqlite" when an override is given, else under $XDG_DATA_HOME/brisvale or
    // ~/.local/share/brisvale; the folder is created.
    static std::filesystem::path DefaultPath(const std::string& dataDirOverride = "");

    ~PreferenceStore();
    // The lock a running copy of the game holds on its store: "<path>.lock".
    static std::filesystem::path LockPath(const std::filesystem::path& path);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key that holds a value of another kind reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // False (with a logged error) when the value could not be written; it is still read back for the
    // rest of the run. Setting a key of another kind replaces it.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Sets are already safe against a crash of the game; Save also makes them safe against a crash of
    // the machine (power loss) by syncing the file, and writes again the values whose set failed.
    bool Save();

    bool IsWritable() const { return mode != Mode::ReadOnly; }
    bool IsPersistent() const { return mode == Mode::File; }
    const std::filesystem::path& Path() const { return path; }
    std::size_t Count() const { return cache.size(); }

private:
    enum class Mode { Memory, File, ReadOnly };
    enum class ConnectResult { Connected, Damaged, Unwritable };
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        bool stored = false;  // the file holds this value (false after a failed write)
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    PreferenceStore(Mode mode, std::filesystem::path path);

    ConnectResult Connect(std::string& reason);
    // False when the file exists but is damaged or not a store of ours.
    bool Inspect(std::string& reason) const;
    bool PrepareStatements(std::string& reason);
    int LoadRows(std::string& reason);
    void LoadReadOnly();
    void Disconnect();
    bool MoveAside(std::filesystem::path& aside, std::string& reason);
    // False when another process holds the lock; a lock that cannot be made is no reason to stop.
    bool TakeLock();
    // Opens the file again after it could not be written; the file then holds exactly this run's values.
    bool Reconnect();

    template <typename T>
    const T* Find(std::string_view key) const;
    template <typename T, typename Argument>
    bool Put(std::string_view key, const Argument& value);
    bool Write(std::string_view key, const Value& value);
    // `key` null: the action concerns no single key.
    bool Execute(sqlite3_stmt* statement, std::string_view action, const std::string_view* key);
    void ReportUnwritable(std::string_view action, const std::string_view* key) const;

    Mode mode;
    std::filesystem::path path;
    std::string unwritableReason;
    sqlite3* db = nullptr;
    int lockFd = -1;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> cache;
};

}  // namespace Brisvale::Platform
