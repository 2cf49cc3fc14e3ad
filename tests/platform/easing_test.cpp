// Easing curves: exact ends, known values inside, no jumps.
#include "platform/easing.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Brisvale::Platform;

namespace {

// The tests of the ends and of continuity walk this list. It is kept by hand, so a curve added to
// Ease is tested there only once it is added here too.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// The expected value may lie outside 0 to 1: InBack at 0.5 is about -0.088, and OutBack there is
// about 1.088.
struct EaseSample {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the curves' definitions.
constexpr EaseSample kSamples[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::Linear, 0.2f, 0.2f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.5f, 0.5f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::OutBounce, 0.25f, 0.47265625f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.5f, 0.5f},
};

}  // namespace

// The ends are compared exactly, so that something eased comes to rest on its target and not a
// rounding error away. Times outside 0 to 1 are held to the nearer end, and a time that is not a
// number counts as the start.
TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(Easing::Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1), 1.0f);
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 2), 1.0f);
        EXPECT_EQ(Easing::Evaluate(ease, std::nanf("")), 0.0f);
    }
}

TEST(Easing, KnownValuesInsideTheCurve) {
    for (const EaseSample& s : kSamples) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(s.ease) << " at " << s.t);
        // The tolerance leaves room for float rounding only. For example, InOutQuad at 0.25 is
        // half of InQuad at 0.5, so 0.25 / 2 = 0.125, and InBounce at 0.5 is 1 - 0.765625 =
        // 0.234375.
        EXPECT_NEAR(Easing::Evaluate(s.ease, s.t), s.expected, 1e-5f);
    }
}

TEST(Easing, CurvesAreContinuousUpToTheirPinnedEnds) {
    // A piece jumping between frames shows a wrongly joined branch or a formula off at an end; the
    // circular curves are the steepest (about 0.032 per step where they meet their ends).
    constexpr int kSteps = 2000;
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        float previous = Easing::Evaluate(ease, 0);
        // Starting from the pinned 0 and running up to t = 1 takes in the joins to both ends.
        for (int i = 1; i <= kSteps; ++i) {
            float value = Easing::Evaluate(ease, float(i) / kSteps);
            // With steps of 0.0005 a circular curve rises by about the square root of 2 * 0.0005,
            // or 0.032, next to its steep end. The limit of 0.05 lets that pass and still catches
            // a real jump.
            EXPECT_LT(std::fabs(value - previous), 0.05f) << "at step " << i;
            previous = value;
        }
    }
}
