// The preference store facade the game reads and writes: integers, floats and texts by key.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform_types.h"

namespace Brisvale::Platform {

// Every set is written through at once. Without an opened store (tests that do not care) an
// in-memory store is used.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // Stored as the integer 1 or 0; any other integer reads as true when not 0.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // Makes `store` the one the facade uses (nullptr: back to a fresh in-memory store).
    static void Use(PreferenceStore* store);
    static PreferenceStore& Store();
};

}  // namespace Brisvale::Platform
