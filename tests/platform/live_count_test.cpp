// Counting the live objects of a type: copies count, and the count falls back to none.
#include "platform/live_count.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace Brisvale::Platform {
namespace {

struct Counted {
    LiveCount<Counted> live;
};

TEST(LiveCountTest, AnyHoldsWhileSomeObjectOrCopyLives) {
    EXPECT_FALSE(LiveCount<Counted>::Any());
    std::optional<Counted> first{std::in_place};
    EXPECT_TRUE(LiveCount<Counted>::Any());
    {
        std::vector<Counted> copies(3, *first);
        first.reset();
        EXPECT_TRUE(LiveCount<Counted>::Any());
        copies[0] = copies[1];
        copies.pop_back();
        EXPECT_TRUE(LiveCount<Counted>::Any());
    }
    EXPECT_FALSE(LiveCount<Counted>::Any());
}

}  // namespace
}  // namespace Brisvale::Platform
