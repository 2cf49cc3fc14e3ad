// The debug settings record: the stored one, and faults logged with the defaults kept.
#include "core/debug_settings.h"

#include <gtest/gtest.h>

#include "level/temp_resources.h"
#include "platform/debug_log.h"

namespace Brisvale::Scripts::Core {
namespace {

using Platform::LogCapture;
using Tests::TempResources;

// Uses no temporary resources, so it reads the record that ships with the game and fails if a
// stored value changes or loading logs anything.
TEST(DebugSettingsTest, StoredRecordLoads) {
    LogCapture log;
    DebugSettings settings = DebugSettings::Load();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(settings.Back, "Escape");
    EXPECT_EQ(settings.TimeScaleItems, 1.0f);
    EXPECT_FALSE(settings.AI);
    EXPECT_FALSE(settings.enableHotkeys);
}

// One record mixes good and bad members to show that a fault costs only its own member: AI and Win
// are taken, testLevel stays at 0, and TimeScaleUI, which the record leaves out, keeps 1.
TEST(DebugSettingsTest, FaultsAreLoggedAndTheDefaultsKept) {
    TempResources resources;
    resources.Write("Scriptable/DebugSettings.json",
                    R"({"version": 1, "AI": true, "testLevel": "three", "Win": "W", "FallLog": true})");
    LogCapture log;
    DebugSettings settings = DebugSettings::Load();
    EXPECT_TRUE(settings.AI);
    EXPECT_EQ(settings.testLevel, 0);
    EXPECT_EQ(settings.Win, "W");
    EXPECT_EQ(settings.TimeScaleUI, 1.0f);
    // Logged faults begin with the full path of the file, so it is built from the temporary root.
    std::string file = (resources.Root() / "Scriptable/DebugSettings.json").string();
    EXPECT_TRUE(log.ContainsError(file + ": $.testLevel: \"testLevel\" must be a whole number between 0 and "
                                         "100000, found the string \"three\""));
    EXPECT_TRUE(log.ContainsError(file + ": $: unknown member \"FallLog\""));
}

TEST(DebugSettingsTest, MissingRecordFallsBackToDefaults) {
    // Left empty on purpose and created before Load, so that no stored record is found.
    TempResources resources;
    LogCapture log;
    DebugSettings settings = DebugSettings::Load();
    EXPECT_FALSE(settings.enableHotkeys);
    EXPECT_EQ(settings.TestLanguage, "English");
    EXPECT_TRUE(log.ContainsError("Scriptable/DebugSettings: the settings record is missing"));
}

}  // namespace
}  // namespace Brisvale::Scripts::Core
