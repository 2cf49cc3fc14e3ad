// The preference store killed at a random moment while writing: no acknowledged write may be lost.
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/preference_store.h"
#include "platform/scratch_folder.h"

using namespace Brisvale::Platform;
using Brisvale::Testing::ScratchFolder;

namespace {

constexpr int kKeys = 10000;

std::string Key(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// Cycles through the three kinds so every kind is written while the kill can come.
bool WriteValue(PreferenceStore& store, int i) {
    switch (i % 3) {
        case 0:
            return store.SetInt(Key(i), i * 7);
        case 1:
            return store.SetFloat(Key(i), static_cast<float>(i) * 0.5f);
        default:
            return store.SetString(Key(i), "value " + std::to_string(i));
    }
}

bool HoldsValue(const PreferenceStore& store, int i) {
    switch (i % 3) {
        case 0:
            return store.GetInt(Key(i), -1) == i * 7;
        case 1:
            return store.GetFloat(Key(i), -1.f) == static_cast<float>(i) * 0.5f;
        default:
            return store.GetString(Key(i)) == "value " + std::to_string(i);
    }
}

// Writes every key and, once each set has returned, tells the parent its number.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int ackPipe) {
    auto store = PreferenceStore::Open(file);
    for (int i = 0; i < kKeys; ++i) {
        if (!WriteValue(*store, i) || !store->SetInt("count", i + 1)) _exit(3);
        if (write(ackPipe, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

TEST(PreferenceStoreCrash, AcknowledgedWritesSurviveSigkill) {
    for (std::uint32_t round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::mt19937 random(1000 + round);
        // Some rounds die early (first pages, first checkpoint), most in the middle of the run.
        const int killAfter = 1 + static_cast<int>(random() % 8000);
        const auto lingerMicroseconds = static_cast<int>(random() % 300);

        ScratchFolder folder;
        std::filesystem::path file = folder / "prefs.sqlite";
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        // A small pipe keeps the writer close behind the acknowledgements the parent has read.
        fcntl(acks[1], F_SETPIPE_SZ, 4096);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            WriteUntilKilled(file, acks[1]);
        }
        close(acks[1]);

        int last = -1;
        int received = 0;
        for (int i; received < killAfter && read(acks[0], &i, sizeof i) == sizeof i; ++received) last = i;
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(lingerMicroseconds);
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (int i; read(acks[0], &i, sizeof i) == sizeof i;) last = i;
        close(acks[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, code " << WEXITSTATUS(status);
        ASSERT_GE(last, killAfter - 1);

        EXPECT_EQ(IntegrityCheck(file), "ok");
        auto store = PreferenceStore::Open(file);
        ASSERT_TRUE(store->IsWritable());
        int lost = 0;
        for (int i = 0; i <= last; ++i) lost += HoldsValue(*store, i) ? 0 : 1;
        EXPECT_EQ(lost, 0) << "of " << last + 1 << " acknowledged keys";
        // The write in flight when the kill came may or may not have landed, but never half.
        if (store->HasKey(Key(last + 1))) {
            EXPECT_TRUE(HoldsValue(*store, last + 1));
        }
        int count = store->GetInt("count");
        EXPECT_GE(count, last + 1);
        EXPECT_LE(count, last + 2);
        EXPECT_FALSE(store->HasKey(Key(last + 2)));
        EXPECT_EQ(IntegrityCheck(file), "ok");
    }
}

}  // namespace
