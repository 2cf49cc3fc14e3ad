// Game code's view of the current engine's clock, in seconds (float) and frames.
#pragma once

#include <cstdint>

namespace Brisvale::Platform {

// Without an engine every value is 0 and the scale 1.
class Time {
public:
    // Scaled seconds of this frame; fixedDeltaTime inside a physics step.
    static float deltaTime();
    static float fixedDeltaTime();
    // Scaled seconds since the engine started; the physics clock inside a physics step.
    static float time();
    static float fixedTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    // 0 pauses game time; values outside 0..100 are refused with a logged error.
    static void SetTimeScale(float scale);
    // Frames begun so far; 1 during the first frame.
    static int frameCount();
};

}  // namespace Brisvale::Platform
