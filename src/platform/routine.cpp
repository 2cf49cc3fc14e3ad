// The coroutine type of routines: `Routine Blink() { co_await WaitForSeconds(1); ... }`.
#include "platform/routine.h"

#include <exception>
#include <string>

#include "platform/debug_log.h"
#include "platform/routine_scheduler.h"

namespace Brisvale::Platform {

Routine& Routine::operator=(Routine&& other) noexcept {
    // On a self-move, the frame would be destroyed and its dangling handle stored again.
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle handle) noexcept {
    // The returned handle runs next: the awaiting parent, or a no-op that hands control back to
    // the scheduler's Resume.
    return RoutineScheduler::FrameFinished(handle);
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrowing recovers the exception's type. The frame then goes on to its final
        // suspension, where the failed mark keeps the parent from resuming.
        throw;
    } catch (const std::exception& error) {
        RoutineScheduler::FrameFailed(Handle::from_promise(*this), error.what());
    } catch (...) {
        RoutineScheduler::FrameFailed(Handle::from_promise(*this), "an unknown exception");
    }
}

bool Routine::ConditionAwaiter::await_ready() const {
    // Suspends even when the condition already holds; its first test comes in a later frame.
    if (condition) return false;
    Debug::LogError("A routine awaited a null wait condition; it goes on without waiting");
    return true;
}

void Routine::ConditionAwaiter::await_suspend(Handle handle) noexcept {
    // Only the pointer is stored, so the condition must outlive the wait.
    RoutineScheduler::Suspend(handle,
                              {RoutineScheduler::WaitKind::Condition, 0, condition,
                               [](void* context) { return static_cast<WaitCondition*>(context)->IsDone(); }});
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& child_promise = child.promise();
    const promise_type& parent_promise = parent.promise();
    // Sharing the parent's record lets the child's own waits and failures reach the started
    // routine. All links must be set before the child is returned, as that starts it.
    child_promise.scheduler = parent_promise.scheduler;
    child_promise.record = parent_promise.record;
    child_promise.parent = parent;
    RoutineScheduler::SetLeaf(parent, child);
    return child;
}

}  // namespace Brisvale::Platform
