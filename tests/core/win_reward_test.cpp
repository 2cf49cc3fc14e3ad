// The win reward record: the stored amount, and 0 for a record that is missing or at fault.
#include "core/win_reward.h"

#include <gtest/gtest.h>

#include "level/temp_resources.h"
#include "platform/debug_log.h"

namespace Brisvale::Scripts::Core {
namespace {

using Platform::LogCapture;
using Tests::TempResources;

// No temporary resources are set up, so this reads the record under the current resources root.
// Only a lower bound is checked, which lets the amount change freely.
TEST(WinRewardTest, StoredAmount) {
    LogCapture log;
    EXPECT_GE(WinReward::LoadAmount(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(WinRewardTest, MissingOrFaultyRecordGivesNothing) {
    struct Case {
        const char* text;  // null: no record at all
        const char* fault;
    };
    // A result of 0 looks the same for each fault, so the logged message tells them apart. The
    // first record holds a usable amount of 3 and still gives 0, because its version is refused.
    for (const Case& c : {Case{nullptr, "Scriptable/WinReward: the settings record is missing"},
                          Case{R"({"version": 2, "amount": 3})",
                               "$.version: version 2 is newer than the supported version 1"},
                          Case{R"({"version": 1, "amount": -3})", "$.amount: must be between 0 and 1000000"},
                          Case{R"({"version": 1})", "$: missing member \"amount\""},
                          Case{R"([3])", "$: expected an object, found an array"}}) {
        // A new folder for each case keeps one case's record from being found by the next.
        TempResources resources;
        if (c.text) resources.Write("Scriptable/WinReward.json", c.text);
        LogCapture log;
        EXPECT_EQ(WinReward::LoadAmount(), 0) << c.fault;
        EXPECT_TRUE(log.ContainsError(c.fault)) << c.fault;
    }
}

}  // namespace
}  // namespace Brisvale::Scripts::Core
