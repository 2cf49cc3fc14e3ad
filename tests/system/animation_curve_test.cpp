// The keyed curve behind the fall speed and the idle nudge: straight between keys, clamped or ping-pong.
#include "system/animation_curve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"

namespace Brisvale::Tests {

using Scripts::System::AnimationCurve;

namespace {

// Checks AnimationCurve::Evaluate on small hand-built curves and on the falling curve of a newly
// made LevelManager. ThreeKeys climbs from 0 to 10 and then drops to 4, so its two spans have
// different slopes and a value taken from the wrong span shows up.
AnimationCurve ThreeKeys(AnimationCurve::WrapMode mode) {
    AnimationCurve curve;
    curve.keys = {{0, 0}, {1, 10}, {2, 4}};
    curve.wrapMode = mode;
    return curve;
}

}  // namespace

TEST(AnimationCurveTest, EvaluatesStraightBetweenKeysAndHoldsOrMirrorsOutside) {
    struct Case {
        AnimationCurve::WrapMode mode;
        float time;
        float expected;
    };
    // Clamp at 1.5 is halfway from 10 to 4, so 7, and outside the keys it holds the end values.
    // PingPong folds 2.5 back to 1.5, again 7, reaches the first key at 4 and mirrors -0.5 to 0.5,
    // giving 5.
    const Case cases[] = {
        {AnimationCurve::WrapMode::Clamp, 0, 0},        {AnimationCurve::WrapMode::Clamp, 0.5f, 5},
        {AnimationCurve::WrapMode::Clamp, 1, 10},       {AnimationCurve::WrapMode::Clamp, 1.5f, 7},
        {AnimationCurve::WrapMode::Clamp, 2, 4},        {AnimationCurve::WrapMode::Clamp, -3, 0},
        {AnimationCurve::WrapMode::Clamp, 9, 4},        {AnimationCurve::WrapMode::PingPong, 2.5f, 7},
        {AnimationCurve::WrapMode::PingPong, 3.5f, 5},  {AnimationCurve::WrapMode::PingPong, 4, 0},
        {AnimationCurve::WrapMode::PingPong, -0.5f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.time);
        EXPECT_NEAR(ThreeKeys(c.mode).Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurveTest, DegenerateCurvesGiveTheirOnlyValueAndNeverNaN) {
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    AnimationCurve single;
    single.keys = {{0.5f, 3}};
    EXPECT_EQ(single.Evaluate(-1), 3);
    EXPECT_EQ(single.Evaluate(7), 3);
    // Both keys lie at time 1, a span of no length to divide by; the first key's value is
    // expected.
    AnimationCurve sameTime = AnimationCurve::Linear(1, 2, 1, 9);
    EXPECT_EQ(sameTime.Evaluate(1), 2);
    AnimationCurve line = AnimationCurve::Linear(0, 1, 1, 2);
    line.wrapMode = AnimationCurve::WrapMode::PingPong;
    // NaN and infinity cannot be folded into the key range, so NaN must give the first value and
    // infinity the last.
    EXPECT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_EQ(line.Evaluate(std::numeric_limits<float>::infinity()), 2);
}

// With a curve of zero speed every fall would stand still forever.
TEST(AnimationCurveTest, TheDefaultFallingCurveGivesAPositiveSpeedFromTheStart) {
    Platform::HeadlessDriver driver;
    const auto* level =
        Platform::GameObject::Create("LevelManager")->AddComponent<Scripts::Core::LevelManager>();
    // Time 0 is included because a curve rising from zero could pass at the later times.
    for (const float seconds : {0.f, 0.25f, 1.f, 10.f})
        EXPECT_GT(level->fallingCurve.Evaluate(seconds), 0) << seconds;
}

}  // namespace Brisvale::Tests
