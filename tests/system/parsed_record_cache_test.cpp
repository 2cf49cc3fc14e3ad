// Settings read again: the text of now decides, and a fault of the parse is reported at every read.
#include "system/parsed_record_cache.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "level/temp_resources.h"
#include "platform/debug_log.h"
#include "system/pool_settings.h"

namespace Brisvale::Scripts::System {
namespace {

using Platform::LogCapture;
using Tests::TempResources;

std::string Pools(int amount) {
    return R"({"version": 1, "pools": [{"template": "Item", "poolName": "Item", "amount": )" +
           std::to_string(amount) + "}]}";
}

TEST(ParsedRecordCacheTest, ASettingsFileReadAgainIsItsTextOfNow) {
    TempResources resources;
    resources.Write("Scriptable/PoolSettings.json", Pools(100));
    ASSERT_EQ(PoolSettings::Load().pools.at(0).amount, 100);
    EXPECT_EQ(PoolSettings::Load().pools.at(0).amount, 100);
    // The same size, written within the same clock tick: only the bytes tell.
    resources.Write("Scriptable/PoolSettings.json", Pools(200));
    EXPECT_EQ(PoolSettings::Load().pools.at(0).amount, 200);

    TempResources other;
    other.Write("Scriptable/PoolSettings.json", Pools(300));
    EXPECT_EQ(PoolSettings::Load().pools.at(0).amount, 300);
}

TEST(ParsedRecordCacheTest, AFaultOfTheParseIsReportedAtEveryRead) {
    TempResources resources;
    resources.Write("Scriptable/PoolSettings.json",
                    R"({"version": 1, "version": 1, "pools": [{"template": "Item", "poolName": "Item",
                        "amount": 100}]})");
    for (int read = 0; read < 2; ++read) {
        LogCapture log;
        EXPECT_EQ(PoolSettings::Load().pools.size(), 1u);
        EXPECT_TRUE(log.ContainsError("$.version: member \"version\" is given twice")) << "read " << read;
    }
}

}  // namespace
}  // namespace Brisvale::Scripts::System
