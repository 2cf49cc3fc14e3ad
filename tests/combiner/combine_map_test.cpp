// The piece-to-run table of a scan: lookups, overwrites, growth and reuse after clearing.
#include "combiner/combine_map.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "combiner/combine.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Items::Item;
using Scripts::System::Combiner::Combine;
using Scripts::System::Combiner::CombineMap;

// Keys are only compared, never followed, so any distinct addresses serve.
const Item* Key(std::uintptr_t n) {
    // Starting at 0x1000 keeps key 0 from being a null pointer, and steps of 16 keep the addresses
    // distinct: key 2 is 0x1020.
    return reinterpret_cast<const Item*>(0x1000 + n * 16);
}

TEST(CombineMap, FindsWhatWasSetAndNothingElse) {
    CombineMap map;
    EXPECT_EQ(map.Find(Key(1)), nullptr);
    auto a = std::make_shared<Combine>();
    auto b = std::make_shared<Combine>();
    map.Set(Key(1), a);
    map.Set(Key(2), b);
    // Find gives a pointer to the stored combine, or null for an unknown key, so it is checked
    // before it is followed.
    ASSERT_NE(map.Find(Key(1)), nullptr);
    EXPECT_EQ(*map.Find(Key(1)), a);
    EXPECT_EQ(*map.Find(Key(2)), b);
    EXPECT_EQ(map.Find(Key(3)), nullptr);
    // Setting a known key again replaces its combine.
    map.Set(Key(1), b);
    EXPECT_EQ(*map.Find(Key(1)), b);
}

TEST(CombineMap, HoldsManyMoreKeysThanAFieldHasCells) {
    CombineMap map;
    std::vector<std::shared_ptr<Combine>> combines;
    for (std::uintptr_t n = 0; n < 1000; ++n) {
        combines.push_back(std::make_shared<Combine>());
        map.Set(Key(n), combines.back());
    }
    // Looking up only after all the insertions shows that growth carries the earlier entries over.
    for (std::uintptr_t n = 0; n < 1000; ++n) {
        ASSERT_NE(map.Find(Key(n)), nullptr) << n;
        EXPECT_EQ(*map.Find(Key(n)), combines[n]);
    }
}

TEST(CombineMap, ClearForgetsEveryEntryAndReleasesTheCombines) {
    CombineMap map;
    auto combine = std::make_shared<Combine>();
    map.Set(Key(7), combine);
    EXPECT_FALSE(map.empty());
    map.Clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.Find(Key(7)), nullptr);
    // The local pointer must be the sole owner again; a count of 2 would mean that the cleared
    // table still keeps the combine alive.
    EXPECT_EQ(combine.use_count(), 1);
    map.Set(Key(8), combine);
    EXPECT_EQ(*map.Find(Key(8)), combine);
}

}  // namespace
}  // namespace Brisvale::Tests
