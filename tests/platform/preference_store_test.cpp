// The preference store: values by kind, persistence, damaged files, unwritable locations, default path.
#include "platform/preference_store.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/child_process.h"
#include "platform/debug_log.h"
#include "platform/environment_override.h"
#include "platform/scratch_folder.h"

using namespace Brisvale::Platform;
using Brisvale::Testing::EnvironmentOverride;
using Brisvale::Testing::RunInChild;
using Brisvale::Testing::ScratchFolder;

namespace {

// One kind of value: how to set it, and what each getter returns for the key afterwards.
struct KindCase {
    const char* name;
    std::function<bool(PreferenceStore&, std::string_view)> set;
    // The three expected values are what the getters return when called with the fallbacks -1, -1
    // and "none". For the two kinds that do not match, the fallback itself is expected.
    int expectedInt;
    float expectedFloat;
    std::string expectedString;
};

// Each stored value differs from the fallbacks, so a getter that found the value cannot be
// mistaken for one that did not. The order matters too, since a test below picks the float by its
// index 1.
const KindCase kKinds[] = {
    {"int", [](PreferenceStore& s, std::string_view k) { return s.SetInt(k, 42); }, 42, -1.f, "none"},
    {"float", [](PreferenceStore& s, std::string_view k) { return s.SetFloat(k, 2.5f); }, -1, 2.5f, "none"},
    {"text", [](PreferenceStore& s, std::string_view k) { return s.SetString(k, "Y"); }, -1, -1.f, "Y"},
};

// Checks the key through all three getters, so a value that can also be read as another kind is
// noticed.
void ExpectHolds(const PreferenceStore& store, std::string_view key, const KindCase& kind) {
    SCOPED_TRACE(kind.name);
    EXPECT_TRUE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, -1), kind.expectedInt);
    EXPECT_EQ(store.GetFloat(key, -1.f), kind.expectedFloat);
    EXPECT_EQ(store.GetString(key, "none"), kind.expectedString);
}

// Uses the same fallbacks as ExpectHolds, and each getter must hand its own back unchanged.
void ExpectAbsent(const PreferenceStore& store, std::string_view key) {
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, -1), -1);
    EXPECT_EQ(store.GetFloat(key, -1.f), -1.f);
    EXPECT_EQ(store.GetString(key, "none"), "none");
}

// Finds the damaged files that a store has moved away. The "-wal" and "-shm" files that go with a
// database are skipped, so each damaged file counts once. A folder is listed in no fixed order,
// hence the sort.
std::vector<std::filesystem::path> SetAside(const ScratchFolder& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

int IntegrityProblems(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // Starts as a problem and becomes 0 only when SQLite answers "ok", so a file that cannot be
    // opened or queried also counts as unsound.
    int problems = 1;
    // Opened read-only, so the check cannot create or repair the file it is judging.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            problems =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok" ? 0 : 1;
        sqlite3_finalize(check);
    }
    // SQLite can hand out a connection even when opening fails, so it is closed on both paths.
    // Closing a null one does nothing.
    sqlite3_close(db);
    return problems;
}

// The parameter chooses the backing, true for a file and false for memory. Both must behave the
// same in every test of this suite.
class PreferenceStoreKinds : public testing::TestWithParam<bool> {
protected:
    std::unique_ptr<PreferenceStore> OpenStore() {
        return GetParam() ? PreferenceStore::Open(folder / "prefs.sqlite") : PreferenceStore::OpenInMemory();
    }
    // Lives in the fixture, so it outlasts the store that a test holds in a local variable.
    ScratchFolder folder;
};

TEST_P(PreferenceStoreKinds, EachKindIsReadOnlyThroughItsOwnGetter) {
    auto store = OpenStore();
    for (const KindCase& kind : kKinds) {
        // Each kind has a key of its own, so it is seen absent first and then present, and three
        // keys are left to count.
        std::string key = std::string("key-") + kind.name;
        ExpectAbsent(*store, key);
        EXPECT_TRUE(kind.set(*store, key));
        ExpectHolds(*store, key, kind);
    }
    EXPECT_EQ(store->Count(), 3u);
}

TEST_P(PreferenceStoreKinds, DeleteKeyAndDeleteAllForget) {
    auto store = OpenStore();
    for (const KindCase& kind : kKinds) ASSERT_TRUE(kind.set(*store, kind.name));
    EXPECT_TRUE(store->DeleteKey("int"));
    ExpectAbsent(*store, "int");
    ExpectHolds(*store, "float", kKinds[1]);
    // Deleting a key that was never set succeeds: the result tells whether the store could do its
    // work, not whether the key was there.
    EXPECT_TRUE(store->DeleteKey("never-set"));
    EXPECT_TRUE(store->DeleteAll());
    for (const KindCase& kind : kKinds) ExpectAbsent(*store, kind.name);
}

TEST_P(PreferenceStoreKinds, SettingAnotherKindReplacesTheValue) {
    auto store = OpenStore();
    // All nine pairs run on one key, including a kind replaced by itself. After int and then
    // float, GetInt must give its fallback again, so no trace of the old kind may remain.
    for (const KindCase& first : kKinds) {
        for (const KindCase& second : kKinds) {
            ASSERT_TRUE(first.set(*store, "key"));
            ASSERT_TRUE(second.set(*store, "key"));
            ExpectHolds(*store, "key", second);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backing, PreferenceStoreKinds, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Ends the test names with the backing, so a failure reads "File" or
                             // "Memory" instead of an index.
                             return info.param ? "File" : "Memory";
                         });

TEST(PreferenceStore, ValuesSurviveReopening) {
    ScratchFolder folder;
    // The length is given because a string built from the literal alone would end at the zero
    // byte. Key and value must both keep all three bytes.
    const std::string binary("a\0b", 3);
    // Used as key and as value. It comes back unchanged only if the text never becomes part of an
    // SQL statement.
    const std::string injection = "x'); DROP TABLE prefs; --";
    {
        auto store = PreferenceStore::Open(folder / "prefs.sqlite");
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Path(), folder / "prefs.sqlite");
        EXPECT_TRUE(store->SetInt("min", INT_MIN));
        EXPECT_TRUE(store->SetInt("max", INT_MAX));
        EXPECT_TRUE(store->SetFloat("tenth", 0.1f));
        // SQLite turns a NaN bound as a number into NULL, so the store needs a way of its own to
        // bring it back as NaN.
        EXPECT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_TRUE(store->SetFloat("inf", -std::numeric_limits<float>::infinity()));
        EXPECT_TRUE(store->SetString("Level.007.StarsCount", "3"));
        EXPECT_TRUE(store->SetString(injection, injection));
        EXPECT_TRUE(store->SetString(binary, binary));
        EXPECT_TRUE(store->SetString("", "empty key"));
        EXPECT_TRUE(store->SetString("korean", "\xEC\x95\x88\xEB\x85\x95"));
        EXPECT_TRUE(store->SetInt("deleted", 1));
        EXPECT_TRUE(store->SetInt("replaced", 1));
        EXPECT_TRUE(store->SetString("replaced", "now text"));
        EXPECT_TRUE(store->DeleteKey("deleted"));
    }
    // The first store was closed at the end of the block above, so from here on the values come
    // from the file.
    auto store = PreferenceStore::Open(folder / "prefs.sqlite");
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    // NaN is not equal to itself, so an ordinary comparison would fail even for the right value.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetString("Level.007.StarsCount"), "3");
    EXPECT_EQ(store->GetString(injection), injection);
    EXPECT_EQ(store->GetString(binary), binary);
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_EQ(store->GetString("korean"), "\xEC\x95\x88\xEB\x85\x95");
    EXPECT_FALSE(store->HasKey("deleted"));
    EXPECT_EQ(store->GetInt("replaced", -1), -1);
    EXPECT_EQ(store->GetString("replaced"), "now text");
    // Twelve different keys were set and one was deleted. "replaced" was set twice but counts
    // once.
    EXPECT_EQ(store->Count(), 11u);
    EXPECT_TRUE(store->DeleteAll());
    // Closed first, so that the next line sees what DeleteAll left in the file, not what this
    // store remembers.
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(folder / "prefs.sqlite")->Count(), 0u);
}

TEST(PreferenceStore, SaveSucceedsAndKeepsTheFileSound) {
    ScratchFolder folder;
    auto store = PreferenceStore::Open(folder / "prefs.sqlite");
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->SetInt(std::to_string(i), i));
    EXPECT_TRUE(store->Save());
    // The store is still open here, so the file must be sound for another reader while the game is
    // running, not just after a proper close.
    EXPECT_EQ(IntegrityProblems(folder / "prefs.sqlite"), 0);
}

// Files that are not a usable store: each must be set aside unchanged and replaced by a working store.
struct DamageCase {
    const char* name;
    // Called with a path in an empty folder, and must leave the damaged file there, closed.
    std::function<void(const std::filesystem::path&)> damage;
};

// A sound SQLite database whose "prefs" table has other columns. SQLite opens it without
// complaint, so the store has to recognise its own table and not rely on an error.
void WriteForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('x', 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void DamagePages(const std::filesystem::path& file) {
    {
        auto store = PreferenceStore::Open(file);
        // The values alone take 2000 * 40 = 80,000 bytes, so the data fills many pages. The block
        // closes the store before its file is overwritten.
        for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // Opened for reading and writing together, which keeps the content. A plain output stream
    // would empty the file first.
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    // The overwriting starts at byte 4196 and leaves the beginning alone, so the file still looks
    // like a database and the damage shows only when its pages are examined.
    bytes.seekp(4096 + 100);
    std::string garbage(8000, '\x5a');
    bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

const DamageCase kDamage[] = {
    {"garbage",
     [](const std::filesystem::path& f) { std::ofstream(f) << "not a database at all, just text"; }},
    {"damaged pages", DamagePages},
    {"foreign table", WriteForeignDatabase},
};

TEST(PreferenceStore, DamagedFilesAreSetAsideAndReplaced) {
    for (const DamageCase& damage : kDamage) {
        SCOPED_TRACE(damage.name);
        ScratchFolder folder;
        std::filesystem::path file = folder / "prefs.sqlite";
        damage.damage(file);
        // Read before the store opens the file, to prove afterwards that the copy set aside is the
        // same byte for byte.
        std::string before = ScratchFolder::Read(file);

        LogCapture log;
        std::string error = "untouched";
        auto store = PreferenceStore::Open(file, &error);
        std::vector<std::filesystem::path> aside = SetAside(folder);
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files in full on a
        // failure.
        EXPECT_TRUE(ScratchFolder::Read(aside[0]) == before) << "the damaged file was changed";
        EXPECT_TRUE(log.ContainsError(file.string() + " is damaged"));
        EXPECT_TRUE(log.ContainsError("moved it to " + aside[0].string()));
        // The string held "untouched", so Open must clear it. A damaged file that could be
        // replaced is logged but is not an error to the caller.
        EXPECT_EQ(error, "");

        EXPECT_TRUE(store->IsWritable());
        EXPECT_EQ(store->Count(), 0u);
        EXPECT_TRUE(store->SetInt("Gems", 20));
        store.reset();
        // Opened once more to show that the replacement is a real file that keeps its values, not
        // a store in memory.
        EXPECT_EQ(PreferenceStore::Open(file)->GetInt("Gems"), 20);
    }
}

TEST(PreferenceStore, RepeatedDamageKeepsEveryDamagedCopy) {
    ScratchFolder folder;
    std::filesystem::path file = folder / "prefs.sqlite";
    LogCapture log;
    for (const char* content : {"first broken file", "second broken file"}) {
        // On the second pass this overwrites the store that the first pass created. The store Open
        // returns is not kept, so it is closed by the end of its line.
        std::ofstream(file) << content;
        PreferenceStore::Open(file);
    }
    std::vector<std::filesystem::path> aside = SetAside(folder);
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, because the sorted names need not follow the order in which the files
    // were damaged. Both copies being there shows that the second did not overwrite the first,
    // however quickly it followed.
    std::set<std::string> contents = {ScratchFolder::Read(aside[0]), ScratchFolder::Read(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first broken file", "second broken file"}));
    EXPECT_TRUE(log.ContainsError("is damaged"));
}

TEST(PreferenceStore, TheLogOfADamagedFileMovesWithIt) {
    ScratchFolder folder;
    std::filesystem::path file = folder / "prefs.sqlite";
    std::ofstream(file) << "broken";
    // SQLite looks for its log under the database's name plus "-wal". Left behind, this one would
    // lie beside the new database, to which it does not belong.
    folder.Write("prefs.sqlite-wal", "an old log");
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    std::vector<std::filesystem::path> aside = SetAside(folder);
    ASSERT_EQ(aside.size(), 1u);
    std::filesystem::path asideLog = aside[0];
    // The log must keep the same ending after the new name, so that the two set-aside files still
    // belong together.
    asideLog += "-wal";
    EXPECT_EQ(ScratchFolder::Read(asideLog), "an old log");
    EXPECT_TRUE(store->SetInt("Lifes", 5));
    EXPECT_TRUE(log.ContainsError("is damaged"));
}

TEST(PreferenceStore, AFolderInsteadOfAFileGivesAStoreThatReportsEverySet) {
    ScratchFolder folder;
    // A folder is neither a damaged store nor replaceable by one, so it must stay where it is,
    // which the last line checks.
    std::filesystem::create_directories(folder / "prefs.sqlite");
    LogCapture log;
    std::string error;
    auto store = PreferenceStore::Open(folder / "prefs.sqlite", &error);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.ContainsError("cannot be written"));
    EXPECT_FALSE(store->IsWritable());
    EXPECT_FALSE(store->SetInt("Gems", 7));
    EXPECT_TRUE(log.ContainsError("could not save \"Gems\""));
    // The set returned false because nothing reached the disk, but the value still counts for the
    // running game.
    EXPECT_EQ(store->GetInt("Gems"), 7);
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "prefs.sqlite"));
}

TEST(PreferenceStore, AReadOnlyFolderKeepsItsValuesAndReportsEverySet) {
    ScratchFolder folder;
    std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directories(locked);
    // The store is closed at the end of this line, before write access is taken away below.
    PreferenceStore::Open(locked / "prefs.sqlite")->SetInt("Gems", 33);
    // The child below may run as another user, who must be able to pass through the outer folder
    // to reach the locked one.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                    std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::filesystem::permissions(locked / "prefs.sqlite", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    // Giving up the superuser's rights cannot be undone, so it happens in a child process. The
    // child reports by its exit code, with a different number for each failed step, and 0 means
    // that all went well.
    int code = RunInChild([&] {
        // The superuser ignores permissions: give the child an ordinary user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
        for (std::filesystem::path file : {locked / "prefs.sqlite", locked / "new.sqlite"}) {
            // The first file holds 33 gems that must still be readable. The second does not exist
            // and cannot be created, so its count starts at the default 0.
            bool existing = file.filename() == "prefs.sqlite";
            LogCapture log;
            std::string error;
            auto store = PreferenceStore::Open(file, &error);
            if (store->IsWritable() || error.empty()) return 1;
            if (!log.ContainsError("cannot be written")) return 2;
            if (store->GetInt("Gems") != (existing ? 33 : 0)) return 3;
            if (store->SetInt("Gems", 40)) return 4;
            if (!log.ContainsError("could not save \"Gems\"")) return 5;
            if (store->GetInt("Gems") != 40) return 6;
            // Deleting follows the same rule as setting: it returns false because the file is
            // unchanged, but the key is gone for the running game.
            if (store->DeleteKey("Gems") || store->HasKey("Gems")) return 7;
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
    // Back in the parent, the file still has its old value: neither the 40 nor the deletion
    // reached it.
    EXPECT_EQ(PreferenceStore::Open(locked / "prefs.sqlite")->GetInt("Gems"), 33);
    EXPECT_FALSE(std::filesystem::exists(locked / "new.sqlite"));
}

TEST(PreferenceStore, AFullDiskFailsTheSetAndSaveWritesItLater) {
    ScratchFolder folder;
    std::filesystem::path file = folder / "prefs.sqlite";
    // The signal setting and the size limit apply to a whole process, so a child takes them on and
    // the test program keeps its own.
    int code = RunInChild([&] {
        // Past the file size limit a write fails as on a full disk, even for the superuser.
        std::signal(SIGXFSZ, SIG_IGN);
        auto store = PreferenceStore::Open(file);
        // Written before the limit is lowered, so the file already holds a good value that the
        // failed write must not harm.
        if (!store->SetInt("Gems", 1)) return 1;
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit full = limit;
        // 64 KiB is far too little for the text of 1 MiB below. Only the soft limit is lowered, so
        // the child may raise it again later without special rights.
        full.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &full);
        LogCapture log;
        std::string big(1 << 20, 'x');
        if (store->SetString("big", big)) return 2;
        if (!log.ContainsError("could not save \"big\"")) return 3;
        if (store->GetString("big") != big) return 4;
        setrlimit(RLIMIT_FSIZE, &limit);
        // The big value is not set again. Save must remember that it is still missing from the
        // file and write it from memory now that there is room.
        if (!store->Save()) return 5;
        return 0;
    });
    EXPECT_EQ(code, 0);
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetString("big").size(), 1u << 20);
    EXPECT_EQ(store->GetInt("Gems"), 1);
}

TEST(PreferenceStore, DefaultPathFollowsOverrideThenXdgThenHome) {
    ScratchFolder folder;
    EnvironmentOverride home("HOME", (folder / "home").c_str());
    {
        EnvironmentOverride xdg("XDG_DATA_HOME", (folder / "xdg").c_str());
        // A folder given by the caller wins although XDG_DATA_HOME is set. It is used as it
        // stands, without the "brisvale" folder that the other two places add.
        EXPECT_EQ(PreferenceStore::DefaultPath((folder / "mine").string()), folder / "mine" / "prefs.sqlite");
        EXPECT_EQ(PreferenceStore::DefaultPath(), folder / "xdg" / "brisvale" / "prefs.sqlite");
    }
    {
        // The XDG rules ask for absolute paths, so a relative one counts as not set and the search
        // goes on to HOME.
        EnvironmentOverride xdg("XDG_DATA_HOME", "relative/is/ignored");
        EXPECT_EQ(PreferenceStore::DefaultPath(),
                  folder / "home" / ".local" / "share" / "brisvale" / "prefs.sqlite");
    }
    // Asking for the path also creates the folders leading to it, so the store can be opened there
    // straight away.
    for (const char* created : {"mine", "xdg/brisvale", "home/.local/share/brisvale"})
        EXPECT_TRUE(std::filesystem::is_directory(folder / created)) << created;
}

}  // namespace

// The surroundings of the save: what is in its place, who else holds it, and a disk full at the start.
TEST(PreferenceStoreSurroundings, APipeInPlaceOfTheFileIsNeverOpenedAndTheGamePlaysOnInMemory) {
    ScratchFolder folder;
    std::filesystem::path file = folder / "prefs.sqlite";
    // Opening a pipe for reading waits until someone writes to it, which would hang the game at
    // its start. The kind of file has to be checked before it is opened.
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_TRUE(log.ContainsError(file.string() + " is not a regular file"));
    EXPECT_FALSE(store->IsPersistent());
    // Here a set succeeds, unlike with the folder above: this store is meant to live in memory
    // only, so no write to disk has failed.
    EXPECT_TRUE(store->SetInt("Gems", 3));
    EXPECT_EQ(store->GetInt("Gems"), 3);
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

TEST(PreferenceStoreSurroundings, ASecondCopyOfTheGameIsToldAndNeverWaitsOnTheFirst) {
    ScratchFolder folder;
    std::filesystem::path file = folder / "prefs.sqlite";
    auto first = PreferenceStore::Open(file);
    ASSERT_TRUE(first->SetInt("Gems", 20));
    LogCapture log;
    // Both stores are in one process. A lock that belongs to the process, as POSIX record locks
    // do, would let the second one in, so the lock has to tell the two apart.
    auto second = PreferenceStore::Open(file);
    EXPECT_TRUE(log.ContainsError("another copy of the game is running with " + file.string()));
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(second->GetInt("Gems"), 20) << "starts from the saved values";
    // Set and Save both report success, but they change only the second store's own copy. The end
    // of the test finds 20 in the file, not 99.
    EXPECT_TRUE(second->SetInt("Gems", 99));
    EXPECT_TRUE(second->Save());
    // The second store closes first, and that must neither release the first one's hold nor keep
    // it from writing "Lifes".
    second.reset();
    EXPECT_TRUE(first->SetInt("Lifes", 4));
    first.reset();
    auto later = PreferenceStore::Open(file);
    EXPECT_TRUE(later->IsPersistent()) << "the lock went with the first copy";
    EXPECT_EQ(later->GetInt("Gems"), 20);
    EXPECT_EQ(later->GetInt("Lifes"), 4);
}

TEST(PreferenceStoreSurroundings, AnEmptyFileIsReportedAndKeptAside) {
    ScratchFolder folder;
    std::filesystem::path file = folder / "prefs.sqlite";
    // Creates a file of 0 bytes. SQLite would take it for a new database without a word, so the
    // store must look at the size itself to report that the saved values are gone.
    std::ofstream{file};
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    std::vector<std::filesystem::path> aside = SetAside(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(aside[0]), 0u);
    EXPECT_TRUE(log.ContainsError(file.string() + " is damaged (0 bytes long)"));
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->SetInt("Lauched", 1));
}

TEST(PreferenceStoreSurroundings, ADiskFullAtTheStartIsTriedAgainAtTheNextSave) {
    ScratchFolder folder;
    std::filesystem::path file = folder / "prefs.sqlite";
    {
        auto store = PreferenceStore::Open(file);
        // Both values reach the file before the disk is "full". One will be changed and the other
        // deleted while nothing can be written.
        store->SetInt("Gems", 20);
        store->SetInt("Bomb", 1);
    }
    int code = RunInChild([&] {
        // Going over the size limit normally ends the process with this signal. When it is
        // ignored, the write just fails and the store gets to handle the error.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit full = limit;
        // With a limit of 0 no file can take a single byte, so this store cannot write from the
        // moment it is opened, unlike the full disk above, which came later.
        full.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &full);
        LogCapture log;
        auto store = PreferenceStore::Open(file);
        if (store->IsWritable()) return 1;
        // What was saved earlier can still be read, since only writing fails.
        if (store->GetInt("Gems") != 20) return 2;
        // This change and the deletion after it are kept in memory and reported as not saved. They
        // are the changes a later Save has to carry over.
        if (store->SetInt("Gems", 25)) return 3;
        if (store->DeleteKey("Bomb")) return 4;
        if (store->Save()) return 5;
        setrlimit(RLIMIT_FSIZE, &limit);
        // The set may already succeed or may still fail, depending on when the store tries the
        // disk again. What it must not do is fail while calling itself writable.
        if (!store->SetInt("Lifes", 4) && store->IsWritable()) return 6;
        if (!store->Save()) return 7;
        // After a Save that worked the store is fully usable again, and a new value goes straight
        // through.
        if (!store->IsWritable() || !store->SetInt("Music", 1)) return 8;
        if (!log.ContainsError("cannot be written")) return 9;
        return 0;
    });
    EXPECT_EQ(code, 0);
    auto store = PreferenceStore::Open(file);
    // The changes made while the disk was full have arrived, including the deletion of "Bomb",
    // which would come back if only set values were written later.
    EXPECT_EQ(store->GetInt("Gems"), 25);
    EXPECT_EQ(store->GetInt("Lifes"), 4);
    EXPECT_EQ(store->GetInt("Music"), 1);
    EXPECT_FALSE(store->HasKey("Bomb"));
}
