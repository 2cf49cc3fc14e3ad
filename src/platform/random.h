// The one seedable random source of the game, with the same results on every compiler and platform.
#pragma once

#include <cstdint>

#include "platform/vector.h"

namespace Brisvale::Platform {

// PCG32 (a 64-bit linear congruential state with a permuted 32-bit output) behind the engine's
// interface. Until InitState is called the source is as if seeded with 0. Main thread only.
class Random {
public:
    // The whole generator; saving and restoring it replays the same draws.
    struct State {
        std::uint64_t word = 0;
        constexpr bool operator==(const State&) const = default;
    };

    static void InitState(int seed);
    static State GetState();
    static void SetState(State state);

    // A whole number in [min, maxExclusive), each equally likely; min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // A number between min and max, both ends included (either order).
    static float Range(float min, float maxInclusive);
    // In [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    static float value();
    // A point with length at most 1, uniform over the disc.
    static Vector2 insideUnitCircle();
    // A point with length at most 1, uniform over the ball.
    static Vector3 insideUnitSphere();
};

}  // namespace Brisvale::Platform
