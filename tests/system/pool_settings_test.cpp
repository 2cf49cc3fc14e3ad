// The pool settings record: the stored pools, and entries at fault left out.
#include "system/pool_settings.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "items/items_types.h"
#include "level/temp_resources.h"
#include "platform/debug_log.h"

namespace Brisvale::Scripts::System {
namespace {

using Platform::LogCapture;
using Tests::TempResources;

// No temporary resources are set up here, so this checks the real record, and an empty log means
// that no entry of it was left out.
TEST(PoolSettingsTest, StoredPoolsHoldPiecesOfEveryKind) {
    LogCapture log;
    PoolSettings pools = PoolSettings::Load();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    // Returns the end iterator for an unknown name, so a result must be compared with end() before
    // it is dereferenced, as the ASSERT below does for "Item".
    auto pool = [&](std::string_view name) {
        return std::find_if(pools.pools.begin(), pools.pools.end(),
                            [&](const auto& p) { return p.poolName == name; });
    };
    ASSERT_NE(pool("Item"), pools.pools.end());
    EXPECT_GE(pool("Item")->amount, 100);
    // Special pieces are pooled under their kind's name.
    for (auto kind : {Items::ItemsTypes::MULTICOLOR, Items::ItemsTypes::MARMALADE, Items::ItemsTypes::PACKAGE,
                      Items::ItemsTypes::VERTICAL_STRIPED, Items::ItemsTypes::HORIZONTAL_STRIPED,
                      Items::ItemsTypes::SPIRAL, Items::ItemsTypes::TimeBomb})
        EXPECT_NE(pool(Items::ItemsTypeName(kind)), pools.pools.end()) << Items::ItemsTypeName(kind);
}

// Of five entries, number 1 repeats a name, number 2 has a negative amount and number 3 lacks its
// name. Entries 0 and 4 remain, so "MARMALADE" moves up to index 1 of the result. The reported
// paths keep the index in the file, so that a fault can be found there.
TEST(PoolSettingsTest, EntriesAtFaultAreLeftOut) {
    TempResources resources;
    resources.Write("Scriptable/PoolSettings.json", R"({"version": 1, "pools": [
        {"template": "Item", "poolName": "Item", "amount": 100, "canGrow": true},
        {"template": "Item", "poolName": "Item", "amount": 5},
        {"template": "PACKAGE", "poolName": "PACKAGE", "amount": -1},
        {"template": "SPIRAL", "amount": 3},
        {"template": "MARMALADE", "poolName": "MARMALADE", "amount": 4}]})");
    LogCapture log;
    PoolSettings pools = PoolSettings::Load();
    ASSERT_EQ(pools.pools.size(), 2u);
    EXPECT_EQ(pools.pools[0].templateName, "Item");
    EXPECT_TRUE(pools.pools[0].canGrow);
    EXPECT_EQ(pools.pools[1].poolName, "MARMALADE");
    // The entry doesn't mention canGrow, and a pool that doesn't ask to grow may not.
    EXPECT_FALSE(pools.pools[1].canGrow);
    EXPECT_TRUE(log.ContainsError("$.pools[1].poolName: pool \"Item\" is listed twice"));
    EXPECT_TRUE(log.ContainsError("$.pools[2].amount: must be between 0 and 100000"));
    EXPECT_TRUE(log.ContainsError("$.pools[3]: missing member \"poolName\""));
}

// The temporary resources are left empty on purpose. A missing record is logged and gives an empty
// list, so callers need no special case.
TEST(PoolSettingsTest, MissingRecordMeansNoPools) {
    TempResources resources;
    LogCapture log;
    EXPECT_TRUE(PoolSettings::Load().pools.empty());
    EXPECT_TRUE(log.ContainsError("Scriptable/PoolSettings: the settings record is missing"));
}

}  // namespace
}  // namespace Brisvale::Scripts::System
