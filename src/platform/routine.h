// The coroutine type of routines: `Routine Blink() { co_await WaitForSeconds(1); ... }`.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/platform_types.h"
#include "platform/routine_frame_pool.h"
#include "platform/wait_condition.h"

namespace Brisvale::Platform {

// A routine does nothing until it is started (Component::StartCoroutine) or awaited by another routine.
//
// Awaiting a child routine (`co_await Child();`) runs the child at once, inline, inside the parent's
// resumption; the child belongs to the parent's owner and shares its fate (stopping the parent stops
// the child). When the child finishes, the parent resumes at once, inline, in the same phase of the same
// frame, before any other routine. A child that throws ends the whole chain.
//
// An exception escaping a routine is logged and ends that routine only; the frame goes on.
//
// Parameters are copied into the routine's frame; references and a lambda's captures are not, so a
// lambda coroutine must get what it needs as parameters, not captures.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };

    class ConditionAwaiter {
    public:
        explicit ConditionAwaiter(WaitCondition* condition) : condition(condition) {}
        // A null condition is logged and does not wait.
        bool await_ready() const;
        void await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}

    private:
        WaitCondition* condition;
    };

    struct promise_type {
        // Frames come from the pool of freed frames.
        static void* operator new(std::size_t size) { return RoutineFramePool::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Give(frame, size);
        }

        RoutineScheduler* scheduler = nullptr;
        uint32_t record = 0;
        // The routine awaiting this one; null for a started routine.
        Handle parent;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

        template <class A>
        requires(!std::is_base_of_v<WaitCondition, std::remove_cvref_t<A>> &&
                 !std::is_convertible_v<A, WaitCondition*>) A && await_transform(A&& awaitable)
        const noexcept { return std::forward<A>(awaitable); }
        ConditionAwaiter await_transform(WaitCondition& condition) const noexcept {
            return ConditionAwaiter(&condition);
        }
        // A temporary condition lives until the awaiting expression ends, past the suspension.
        ConditionAwaiter await_transform(WaitCondition&& condition) const noexcept {
            return ConditionAwaiter(&condition);
        }
        ConditionAwaiter await_transform(WaitCondition* condition) const noexcept {
            return ConditionAwaiter(condition);
        }
    };

    // Owns the child's frame while the parent awaits it.
    class ChildAwaiter {
    public:
        explicit ChildAwaiter(Handle child) : child(child) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        // Awaiting an empty routine does not wait.
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}

    private:
        Handle child;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Holds a routine not yet started.
    explicit operator bool() const { return static_cast<bool>(handle); }

    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter(Release()); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle(handle) {}
    Handle Release() { return std::exchange(handle, {}); }

    Handle handle;
};

}  // namespace Brisvale::Platform
