// Game code's view of the current engine's clock, in seconds (float) and frames.
#include "platform/time.h"

#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/engine.h"

namespace Brisvale::Platform {

namespace {
// Looked up afresh on every call, so no pointer to an earlier engine's clock is kept.
const Clock* CurrentClock() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    const Clock* clock = CurrentClock();
    if (!clock) return 0;
    // The same movement code therefore works in a frame update and in a physics step, where it
    // gets the constant step length.
    return clock->inFixedStep() ? Clock::FixedDeltaTime : Clock::TicksToSeconds(clock->frameScaledTicks());
}

float Time::fixedDeltaTime() {
    // A constant of the clock, so it needs no engine.
    return Clock::FixedDeltaTime;
}

float Time::time() {
    const Clock* clock = CurrentClock();
    if (!clock) return 0;
    // Switches on the same condition as deltaTime, so inside a physics step both the time and its
    // increment follow the physics clock.
    return Clock::TicksToSeconds(clock->inFixedStep() ? clock->fixedTicks() : clock->scaledTicks());
}

float Time::fixedTime() {
    const Clock* clock = CurrentClock();
    return clock ? Clock::TicksToSeconds(clock->fixedTicks()) : 0;
}

float Time::unscaledTime() {
    const Clock* clock = CurrentClock();
    // Unlike time, this makes no exception for a physics step: it reads the same counter there as
    // in a frame update.
    return clock ? Clock::TicksToSeconds(clock->unscaledTicks()) : 0;
}

float Time::unscaledDeltaTime() {
    const Clock* clock = CurrentClock();
    return clock ? Clock::TicksToSeconds(clock->frameUnscaledTicks()) : 0;
}

float Time::timeScale() {
    const Clock* clock = CurrentClock();
    // Without an engine the neutral factor is 1, so code multiplying by it is unaffected.
    return clock ? clock->timeScale() : 1;
}

void Time::SetTimeScale(float scale) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Debug::LogError("Time scale set without an engine; ignored");
        return;
    }
    engine->clock().SetTimeScale(scale);
}

int Time::frameCount() {
    const Clock* clock = CurrentClock();
    return clock ? static_cast<int>(clock->frameCount()) : 0;
}

}  // namespace Brisvale::Platform
