// A curve of keyed values over time, straight between keys: fall speed and the idle nudge.
#include "system/animation_curve.h"

#include <cmath>

namespace Brisvale::Scripts::System {

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    AnimationCurve curve;
    curve.keys = {{timeStart, valueStart}, {timeEnd, valueEnd}};
    return curve;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    const Key& first = keys.front();
    const Key& last = keys.back();
    const float span = last.time - first.time;
    // Covers a single key, whose span is 0, and keeps the fmod below from a zero divisor.
    if (span <= 0 || std::isnan(time)) return first.value;
    // An infinite time skips the folding, since fmod would give NaN, and is held at an end value
    // instead.
    if (wrapMode == WrapMode::PingPong && std::isfinite(time)) {
        float phase = std::fmod(time - first.time, 2 * span);
        // fmod keeps the sign of its first argument, so times before the first key are moved up by
        // one full round trip. With keys at 0 and 2, time -1 gives phase 3, which folds back to 1.
        if (phase < 0) phase += 2 * span;
        time = first.time + (phase > span ? 2 * span - phase : phase);
    }
    if (time <= first.time) return first.value;
    if (time >= last.time) return last.value;
    for (size_t k = 1; k < keys.size(); ++k) {
        const Key& to = keys[k];
        if (time > to.time) continue;
        const Key& from = keys[k - 1];
        const float length = to.time - from.time;
        if (length <= 0) return to.value;
        // Between keys (0, 0) and (2, 10), time 0.5 is a quarter of the way and gives 2.5.
        return from.value + (to.value - from.value) * ((time - from.time) / length);
    }
    return last.value;
}

}  // namespace Brisvale::Scripts::System
