// Easing curves of the tween facility.
#include "platform/easing.h"

#include <cmath>

namespace Brisvale::Platform {

namespace {

constexpr float kPi = 3.14159265358979f;
// The customary back overshoot: the curve dips about 10 % below its start.
constexpr float kBack = 1.70158f;
// About 2.595; the larger overshoot is used by InOutBack, where each half of the curve has only
// half the height.
constexpr float kBackInOut = kBack * 1.525f;
// Multiplies a phase of 10 * t: a full turn takes 3 units of it, which is 0.3 of the tween.
constexpr float kElasticPeriod = 2 * kPi / 3;
// Multiplies a phase of 20 * t: a full turn takes 4.5 units, which is 0.225 of the tween.
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

// Four parabolas that touch 1 where they meet. Since n is d squared, the first reaches 1 at t =
// 1/d. The others shift t to the middle of their arc and add its lowest height: t = 0.5 becomes
// about -0.045, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// InOut curves of the polynomial family: the In half scaled into 0..0.5, its mirror into 0.5..1.
float InOutPower(float t, float power) {
    // With power 2, t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? std::pow(2 * t, power) / 2 : 1 - std::pow(-2 * t + 2, power) / 2;
}

// Expects t strictly between 0 and 1, as Evaluate passes it. Beyond that range the circular curves
// would take the root of a negative number.
float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return std::pow(t, 4.0f);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // At t = 0.5 this is about 0.338 - 0.425 = -0.088, below the start.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which makes this 1 - InBack(1 - t).
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) return (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
            float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic:
            // The offset 10.75 puts the sine at -1 for t = 1, so the negated product arrives at 1.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
        case Ease::InOutElastic:
            // At t = 0.5 the phase is -1.125, a quarter turn back, where the sine is -1. Both
            // halves give 0.5 there and so join without a jump.
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod)) /
                             2
                       : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod) /
                                 2 +
                             1;
        case Ease::InBounce:
            // The bounce out, run backwards and turned upside down.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is none of the enumerators; it eases linearly.
    return t;
}

}  // namespace

// A NaN progress gives 0, because the first test is written as a negation that NaN also meets.
float Easing::Evaluate(Ease ease, float t) {
    // The formulas only come close to their ends (InExpo gives 2^-10 at 0): the ends are pinned.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Curve(ease, t);
}

}  // namespace Brisvale::Platform
