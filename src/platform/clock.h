// The engine clock: integer ticks for frames, scaled game time and fixed physics steps.
#pragma once

#include <cstdint>

namespace Brisvale::Platform {

class Clock {
public:
    // A 1/60 s frame (50,000 ticks) and a 0.02 s physics step (60,000 ticks) are whole numbers of ticks.
    static constexpr int64_t TicksPerSecond = 3'000'000;
    static constexpr int64_t FixedStepTicks = 60'000;
    static constexpr int64_t HeadlessFrameTicks = 50'000;
    // A longer frame (a hitch, a debugger stop) advances game time by this much only.
    static constexpr int64_t MaxFrameTicks = 1'000'000;
    // Physics steps beyond this in one frame are dropped so a slow frame cannot spiral.
    static constexpr int MaxStepsPerFrame = 8;
    static constexpr float FixedDeltaTime = float(FixedStepTicks) / float(TicksPerSecond);

    // Negative and NaN give 0; huge values saturate.
    static int64_t SecondsToTicks(double seconds);
    static float TicksToSeconds(int64_t ticks) { return float(double(ticks) / double(TicksPerSecond)); }

    // Starts a frame of `unscaledTicks` real time; returns the physics steps owed by scaled time.
    int BeginFrame(int64_t unscaledTicks);
    void BeginFixedStep();
    void EndFixedStep() { inFixedStepFlag = false; }

    // Values between 0 and 100; others are refused with a logged error.
    void SetTimeScale(float scale);
    float timeScale() const { return scale; }

    uint64_t frameCount() const { return frames; }
    int64_t scaledTicks() const { return scaledNow; }
    int64_t unscaledTicks() const { return unscaledNow; }
    int64_t frameScaledTicks() const { return scaledDelta; }
    int64_t frameUnscaledTicks() const { return unscaledDelta; }
    int64_t fixedTicks() const { return fixedNow; }
    bool inFixedStep() const { return inFixedStepFlag; }

private:
    float scale = 1;
    uint64_t frames = 0;
    int64_t unscaledNow = 0, unscaledDelta = 0;
    int64_t scaledNow = 0, scaledDelta = 0;
    // The part of a tick owed to scaled time by earlier frames, in [0, 1), so scaled time never drifts.
    double scaledCarry = 0;
    int64_t fixedNow = 0;
    // Scaled ticks not yet consumed by physics steps.
    int64_t fixedDebt = 0;
    bool inFixedStepFlag = false;
};

}  // namespace Brisvale::Platform
