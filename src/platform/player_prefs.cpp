// The preference store facade: forwards to the store in use, or to a process-wide in-memory one.
#include "platform/player_prefs.h"

#include <memory>

#include "platform/preference_store.h"

namespace Brisvale::Platform {

namespace {
// Turns static calls into calls on a single store, so callers need no store object of their own.
// Each call asks Store() afresh, so Use() takes effect from the next call on. The pointer is
// borrowed: whoever passes a store keeps it alive until Use() gets another one or nullptr.
PreferenceStore* storeInUse = nullptr;

std::unique_ptr<PreferenceStore>& MemoryStore() {
    static std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    return store;
}
}  // namespace

PreferenceStore& PlayerPrefs::Store() {
    return storeInUse ? *storeInUse : *MemoryStore();
}

void PlayerPrefs::Use(PreferenceStore* store) {
    storeInUse = store;
    // Replacing the in-memory store drops the values written to it. A reference to the old one,
    // obtained earlier from Store(), must not be used after this.
    if (!store) MemoryStore() = PreferenceStore::OpenInMemory();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

bool PlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    // The default goes through the same integer form: a missing key with default true yields 1,
    // and 1 != 0 is true.
    return Store().GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Save();
}

}  // namespace Brisvale::Platform
