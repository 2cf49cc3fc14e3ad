// The random source: a golden sequence, replayed states, bounds and fairness of every kind of draw.
#include "platform/random.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace Brisvale::Platform;

namespace {

// Committed values: any change to the generator or to a draw changes every seeded game.
TEST(Random, SeedFortyTwoGivesTheGoldenSequence) {
    // Each expectation reads on from the same stream, so the order of calls is part of the
    // expected data: adding, removing or moving a draw shifts the values after it, up to the next
    // InitState.
    Random::InitState(42);
    std::vector<int> integers;
    for (int i = 0; i < 10; ++i) integers.push_back(Random::Range(0, 100));
    EXPECT_EQ(integers, (std::vector<int>{76, 41, 44, 26, 95, 40, 79, 83, 48, 99}));
    EXPECT_EQ(Random::value(), 0.709138751f);
    EXPECT_EQ(Random::value(), 0.403047591f);
    EXPECT_EQ(Random::value(), 0.0248153824f);
    EXPECT_EQ(Random::value(), 0.971997976f);
    EXPECT_EQ(Random::Range(-2.f, 0.5f), 0.235983759f);
    EXPECT_EQ(Random::Range(-2.f, 0.5f), -1.85373938f);
    EXPECT_EQ(Random::Range(-2.f, 0.5f), -0.24230507f);
    Vector2 point = Random::insideUnitCircle();
    EXPECT_EQ(point, Vector2(0.510855913f, -0.452862233f));
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), 1493913366);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), 727525071);
    // A negative seed is accepted and restarts the stream, so the last value does not depend on
    // the draws above.
    Random::InitState(-1);
    EXPECT_EQ(Random::Range(0, 1000000), 393671);
}

TEST(Random, TheSameSeedOrStateReplaysTheSameDraws) {
    auto draw = [] {
        std::vector<float> values;
        // Mixes integer draws on even i with value() on odd i, so a replay must match across both
        // kinds. Integers 0 to 8 convert to float exactly.
        for (int i = 0; i < 50; ++i) values.push_back(i % 2 ? Random::value() : float(Random::Range(0, 9)));
        return values;
    };
    Random::InitState(7);
    std::vector<float> first = draw();
    Random::InitState(7);
    EXPECT_EQ(draw(), first);
    Random::InitState(8);
    EXPECT_NE(draw(), first);

    // Saved after 50 draws rather than right after seeding, so the state has to hold the position
    // in the stream and not just the seed.
    Random::State saved = Random::GetState();
    std::vector<float> afterSave = draw();
    Random::SetState(saved);
    EXPECT_EQ(Random::GetState(), saved);
    EXPECT_EQ(draw(), afterSave);
}

TEST(Random, IntegerRangesStayInsideAndReachBothEnds) {
    struct Case {
        // max is exclusive: {0, 1} can only give 0, and the last case gives at most INT_MAX - 1.
        int min, max;
    } cases[] = {{0, 6},
                 {1, 6},
                 {-5, 5},
                 {0, 1},
                 {100000000, 999999999},
                 {INT_MIN, INT_MIN + 3},
                 {INT_MAX - 3, INT_MAX}};
    Random::InitState(3);
    for (const Case& c : cases) {
        int lowest = INT_MAX, highest = INT_MIN;
        for (int i = 0; i < 20000; ++i) {
            int drawn = Random::Range(c.min, c.max);
            ASSERT_GE(drawn, c.min);
            ASSERT_LT(drawn, c.max);
            lowest = std::min(lowest, drawn);
            highest = std::max(highest, drawn);
        }
        // 20000 draws cover ten values or fewer, but cannot be expected to hit both ends of the
        // 899999999-wide case. The subtraction is plain int, so a new case wider than INT_MAX
        // would overflow here.
        if (c.max - c.min < 100) {
            EXPECT_EQ(lowest, c.min) << c.min << ".." << c.max;
            EXPECT_EQ(highest, c.max - 1) << c.min << ".." << c.max;
        }
    }
}

TEST(Random, AnEmptyOrReversedIntegerRangeGivesItsMinimum) {
    Random::InitState(1);
    Random::State before = Random::GetState();
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(0, 0), 0);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
    // An empty range consumes no draw, so it leaves the later values of a seeded sequence
    // unchanged.
    EXPECT_EQ(Random::GetState(), before);
}

// Spans of two thirds of 2^32 expose both classic biases: plain modulo favours the lower half,
// multiply-without-rejection favours every other value.
TEST(Random, LargeIntegerRangesAreFair) {
    constexpr std::int64_t span = 2863311531;  // 2^32 * 2 / 3
    const int min = INT_MIN;
    const int max = static_cast<int>(INT_MIN + span);
    Random::InitState(11);
    int lowerHalf = 0, even = 0;
    constexpr int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        // Widened before subtracting: the offset runs up to 2863311530, beyond INT_MAX.
        std::int64_t offset = static_cast<std::int64_t>(Random::Range(min, max)) - min;
        lowerHalf += offset < span / 2 ? 1 : 0;
        even += offset % 2 == 0 ? 1 : 0;
    }
    // Fair shares have a standard deviation near 0.002. Either bias would give about 2/3: modulo
    // wraps the 1431655765 surplus inputs onto the lower half, and bare multiplication maps two
    // inputs to each even offset but one to each odd.
    EXPECT_NEAR(lowerHalf / double(draws), 0.5, 0.02);
    EXPECT_NEAR(even / double(draws), 0.5, 0.02);
}

TEST(Random, SmallIntegerRangesAreEven) {
    Random::InitState(5);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i) ++counts[Random::Range(0, 6)];
    // 60000 / 6 gives 10000 with a standard deviation of about 91, and the fixed seed makes the
    // outcome repeatable.
    for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    struct Case {
        // {5, 1} is reversed, {3, 3} is a single point, and the width of {-FLT_MAX, FLT_MAX}
        // overflows float to infinity.
        float min, max;
    } cases[] = {{0.7f, 1.2f}, {-2.f, 0.5f}, {5.f, 1.f}, {3.f, 3.f}, {-FLT_MAX, FLT_MAX}, {0.4f, 0.8f}};
    Random::InitState(9);
    for (const Case& c : cases) {
        float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        for (int i = 0; i < 10000; ++i) {
            float drawn = Random::Range(c.min, c.max);
            ASSERT_TRUE(drawn >= low && drawn <= high) << drawn << " from " << c.min << ".." << c.max;
        }
    }
}

// Seeds found to draw the exact ends early.
TEST(Random, ValueReachesZeroAndOneExactly) {
    auto reaches = [](int seed, float target) {
        Random::InitState(seed);
        for (int i = 0; i < 1000; ++i)
            if (Random::value() == target) return true;
        return false;
    };
    EXPECT_TRUE(reaches(8623, 0.0f));
    EXPECT_TRUE(reaches(12671, 1.0f));
    Random::InitState(12671);
    // Discards 343 draws so that Range takes the 344th, which must land on exactly 1.2f and not on
    // a neighbouring float.
    for (int i = 0; i < 343; ++i) Random::value();
    EXPECT_EQ(Random::Range(0.7f, 1.2f), 1.2f);
}

TEST(Random, PointsFillTheUnitCircleAndBall) {
    Random::InitState(21);
    int quadrants[4] = {};
    int outerRing = 0;
    for (int i = 0; i < 40000; ++i) {
        Vector2 p = Random::insideUnitCircle();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        // The signs form the index: x < 0 adds 1 and y < 0 adds 2, so (-0.3, -0.4) counts in
        // quadrant 3.
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
        outerRing += p.sqrMagnitude() > 0.81f ? 1 : 0;
    }
    for (int count : quadrants) EXPECT_NEAR(count, 10000, 400);
    // Uniform over the area: the ring beyond radius 0.9 holds 19% of the points.
    EXPECT_NEAR(outerRing / 40000.0, 0.19, 0.01);

    float farthest = 0;
    for (int i = 0; i < 10000; ++i) {
        Vector3 p = Random::insideUnitSphere();
        float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        ASSERT_LE(length, 1.0f + 1e-6f);
        farthest = std::max(farthest, length);
    }
    // In a uniformly filled ball about 3% of the points (1 - 0.99^3) lie beyond 0.99, so 10000
    // draws reach it easily.
    EXPECT_GT(farthest, 0.99f);
}

}  // namespace
