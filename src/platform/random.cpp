// The random source: PCG32 steps, bias-free integer ranges, inclusive float ranges, rejection sampling.
#include "platform/random.h"

#include <algorithm>

namespace Brisvale::Platform {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;  // odd: the stream of the generator

constexpr std::uint32_t Output(std::uint64_t state) {
    auto shifted = static_cast<std::uint32_t>(((state >> 18) ^ state) >> 27);
    auto rotation = static_cast<std::uint32_t>(state >> 59);
    return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

constexpr std::uint64_t Advance(std::uint64_t state) {
    return state * kMultiplier + kIncrement;
}

constexpr std::uint64_t Seeded(int seed) {
    return Advance(Advance(0) + static_cast<std::uint32_t>(seed));
}

std::uint64_t generator = Seeded(0);

std::uint32_t Next() {
    std::uint64_t old = generator;
    generator = Advance(old);
    return Output(old);
}

// Points are drawn in the enclosing square or cube and kept when inside: no sine, cosine or square
// root, whose last bits differ between maths libraries.
float Coordinate() {
    return Random::Range(-1.0f, 1.0f);
}

}  // namespace

void Random::InitState(int seed) {
    generator = Seeded(seed);
}

Random::State Random::GetState() {
    return State{generator};
}

void Random::SetState(State state) {
    generator = state.word;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: the high word of draw * span is uniform once the low words that
    // would favour some results are rejected.
    std::uint64_t product = static_cast<std::uint64_t>(Next()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Next()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float maxInclusive) {
    float t = value();
    // Separate statements so no compiler fuses them into a multiply-add (results must match everywhere);
    // weighting both ends keeps them exact and cannot overflow.
    float fromMin = min * (1.0f - t);
    float fromMax = maxInclusive * t;
    float result = fromMin + fromMax;
    return std::clamp(result, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

float Random::value() {
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

// Squares summed one statement at a time, for the same reason as in Range: the test must not round
// differently on another compiler.
Vector2 Random::insideUnitCircle() {
    for (;;) {
        float x = Coordinate();
        float y = Coordinate();
        float xx = x * x;
        float yy = y * y;
        if (xx + yy <= 1.0f) return {x, y};
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        float x = Coordinate();
        float y = Coordinate();
        float z = Coordinate();
        float xx = x * x;
        float yy = y * y;
        float zz = z * z;
        float xy = xx + yy;
        if (xy + zz <= 1.0f) return {x, y, z};
    }
}

}  // namespace Brisvale::Platform
