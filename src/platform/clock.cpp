// The engine clock: integer ticks for frames, scaled game time and fixed physics steps.
#include "platform/clock.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

// Turns real frame time into capped, scaled game time and a number of physics steps. BeginFrame
// carries fractions of a tick and unused step time over to later frames; BeginFixedStep then
// advances the fixed clock once per step run.
int64_t Clock::SecondsToTicks(double seconds) {
    if (!(seconds > 0)) return 0;
    constexpr double limit = double(std::numeric_limits<int64_t>::max() / 4);
    double ticks = seconds * double(TicksPerSecond);
    return ticks >= limit ? int64_t(limit) : std::llround(ticks);
}

int Clock::BeginFrame(int64_t unscaledTicks) {
    if (unscaledTicks < 0) {
        Debug::LogError("Frame with negative time " + std::to_string(unscaledTicks) + " ticks, run as 0");
        unscaledTicks = 0;
    }
    ++frames;
    unscaledDelta = unscaledTicks;
    unscaledNow += unscaledTicks;

    int64_t gameTicks = unscaledTicks < MaxFrameTicks ? unscaledTicks : MaxFrameTicks;
    // At scale 0.5, 50,001 ticks give 25,000 and carry 0.5, so the same frame again gives 25,001.
    double exact = double(gameTicks) * double(scale) + scaledCarry;
    double whole = std::floor(exact);
    scaledCarry = exact - whole;
    scaledDelta = int64_t(whole);
    scaledNow += scaledDelta;

    fixedDebt += scaledDelta;
    int64_t steps = fixedDebt / FixedStepTicks;
    // Every owed step is paid off, even those not returned: 1,000,000 ticks owe 16 steps, 8 are
    // returned and 40,000 ticks remain.
    fixedDebt -= steps * FixedStepTicks;
    return steps < MaxStepsPerFrame ? int(steps) : MaxStepsPerFrame;
}

void Clock::BeginFixedStep() {
    fixedNow += FixedStepTicks;
    inFixedStepFlag = true;
}

void Clock::SetTimeScale(float newScale) {
    // Written as a negated range so that NaN is refused too.
    if (!(newScale >= 0 && newScale <= 100)) {
        Debug::LogError("Time scale " + std::to_string(newScale) + " refused: it must lie between 0 and 100");
        return;
    }
    scale = newScale;
}

}  // namespace Brisvale::Platform
