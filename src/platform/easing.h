// Easing curves of the tween facility: maps a tween's linear progress to the eased fraction.
#pragma once

namespace Brisvale::Platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    // t is clamped to 0..1; the result is exactly 0 at t = 0 and exactly 1 at t = 1 for every curve, so a
    // tween lands on its end value. Back and elastic curves overshoot in between.
    static float Evaluate(Ease ease, float t);
};

}  // namespace Brisvale::Platform
