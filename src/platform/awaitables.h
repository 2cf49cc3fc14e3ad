// What a routine can await: frames, seconds of game or real time, physics steps, the frame's end,
// predicates, waiting-condition objects (wait_condition.h) and child routines (routine.h).
#pragma once

#include <utility>

#include "platform/clock.h"
#include "platform/routine.h"
#include "platform/routine_scheduler.h"

namespace Brisvale::Platform {

// Every wait below suspends at least until the next frame, except WaitForFixedUpdate and
// WaitForEndOfFrame, which may resume in the frame they are awaited in.

// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        RoutineScheduler::Suspend(handle, {RoutineScheduler::WaitKind::NextFrame});
    }
    void await_resume() const noexcept {}
};

// Game time, following the time scale: the routine resumes in the first routine phase, after the
// awaiting frame, at which the given seconds of scaled time have passed. 0 resumes in the next frame.
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : ticks(Clock::SecondsToTicks(seconds)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        RoutineScheduler::Suspend(handle, {RoutineScheduler::WaitKind::Seconds, ticks});
    }
    void await_resume() const noexcept {}

private:
    int64_t ticks;
};

// Like WaitForSeconds in unscaled time.
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : ticks(Clock::SecondsToTicks(seconds)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        RoutineScheduler::Suspend(handle, {RoutineScheduler::WaitKind::SecondsRealtime, ticks});
    }
    void await_resume() const noexcept {}

private:
    int64_t ticks;
};

// Resumes after the next physics step's FixedUpdate and physics (awaited inside a step's FixedUpdate:
// after that step's physics).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        RoutineScheduler::Suspend(handle, {RoutineScheduler::WaitKind::FixedUpdate});
    }
    void await_resume() const noexcept {}
};

// Resumes after this frame's render phase (next frame's when awaited at the end of a frame).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        RoutineScheduler::Suspend(handle, {RoutineScheduler::WaitKind::EndOfFrame});
    }
    void await_resume() const noexcept {}
};

// GCC 12 destroys a lambda temporary inside a co_await expression twice, so a predicate that owns
// anything (a shared_ptr captured by value) would be freed while the routine still uses it. Predicates
// must therefore be trivially destructible: capture by reference or by raw pointer.
template <class Predicate>
inline constexpr bool kSafeAwaitPredicate = std::is_trivially_destructible_v<Predicate>;

// The predicate is first tested in the next frame's routine phase, then once per frame; it lives in
// the awaiting routine's frame, so it may capture the routine's locals by reference.
template <class Predicate>
class WaitUntil {
    static_assert(kSafeAwaitPredicate<Predicate>, "capture by reference or raw pointer (see above)");

public:
    explicit WaitUntil(Predicate predicate) : predicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept {
        RoutineScheduler::Suspend(handle, {RoutineScheduler::WaitKind::Condition, 0, this, &Test});
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate()); }
    Predicate predicate;
};

// WaitUntil with the predicate negated.
template <class Predicate>
class WaitWhile {
    static_assert(kSafeAwaitPredicate<Predicate>, "capture by reference or raw pointer (see above)");

public:
    explicit WaitWhile(Predicate predicate) : predicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept {
        RoutineScheduler::Suspend(handle, {RoutineScheduler::WaitKind::Condition, 0, this, &Test});
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* self) { return !static_cast<bool>(static_cast<WaitWhile*>(self)->predicate()); }
    Predicate predicate;
};

}  // namespace Brisvale::Platform
