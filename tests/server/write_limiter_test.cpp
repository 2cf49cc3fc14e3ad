// Token buckets: a burst, then the steady rate, per key.
#include "server/write_limiter.h"

#include <gtest/gtest.h>

namespace Brisvale::Server {
namespace {

TEST(WriteLimiter, AllowsTheBurstThenTheRatePerKey) {
    WriteLimiter limiter(2, 5);
    // The test passes its own times, so it needs no sleeping.
    const auto start = WriteLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.Allow("a", start)) << i;
    EXPECT_FALSE(limiter.Allow("a", start));
    EXPECT_TRUE(limiter.Allow("b", start));
    // At 2 tokens a second, 400 ms refill only 0.8 of a token. At 500 ms there is exactly one, and
    // the next call at that moment finds none.
    EXPECT_FALSE(limiter.Allow("a", start + std::chrono::milliseconds(400)));
    EXPECT_TRUE(limiter.Allow("a", start + std::chrono::milliseconds(500)));
    EXPECT_FALSE(limiter.Allow("a", start + std::chrono::milliseconds(500)));
}

TEST(WriteLimiter, RateZeroIsOff) {
    WriteLimiter limiter(0, 0);
    // Without a time argument, 1000 calls in a row must all pass.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.Allow("a"));
}

}  // namespace
}  // namespace Brisvale::Server
