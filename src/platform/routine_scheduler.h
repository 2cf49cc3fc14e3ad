// Runs the routines of one engine: starts them, resumes them at their wakeups in start order, ends them.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/platform_types.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"

namespace Brisvale::Platform {

class RoutineScheduler {
public:
    enum class WaitKind : uint8_t {
        None,
        NextFrame,
        Seconds,
        SecondsRealtime,
        FixedUpdate,
        EndOfFrame,
        Condition
    };
    using ConditionTest = bool (*)(void* context);

    struct Wait {
        WaitKind kind = WaitKind::None;
        // Seconds and SecondsRealtime: the length of the wait.
        int64_t ticks = 0;
        // Condition: done when test(context) returns true.
        void* context = nullptr;
        ConditionTest test = nullptr;
    };

    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    // A routine that is executing right now ends at its next suspension.
    void Stop(RoutineHandle handle, const Component* owner);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const { return records.size() - freeRecords.size(); }

    // The frame's routine phase: next-frame, seconds and condition waits.
    void ResumeFrameWaits();
    void ResumeFixedUpdateWaits();
    void ResumeEndOfFrameWaits();

    // Called by awaitables from inside a running routine.
    static void Suspend(Routine::Handle handle, const Wait& wait);
    // Called by the child awaiter and the final suspension of a routine frame.
    static void SetLeaf(Routine::Handle parent, Routine::Handle leaf);
    static std::coroutine_handle<> FrameFinished(Routine::Handle handle);
    static void FrameFailed(Routine::Handle handle, const char* what);

private:
    struct Record {
        // The started frame owns the chain: destroying it destroys the awaited children first.
        Routine::Handle root;
        // The innermost frame of the chain, the one to resume.
        Routine::Handle leaf;
        Component* owner = nullptr;
        // 0 while the record is free.
        uint32_t generation = 0;
        // A condition's test and context; the rest of the wait is on the entry.
        Wait wait;
        // The record's entry in `order`.
        uint32_t orderSlot = 0;
        bool running = false;
        bool stopRequested = false;
        bool done = false;
        bool failed = false;
    };
    // What the passes and StopAll look at first, kept beside the record's index so that skipping a routine
    // that is not theirs, or not due yet, touches nothing else: its owner (null once the routine has
    // ended), the kind of its wait (None while it runs), when a timed wait is due and the frame the wait
    // began in.
    struct Entry {
        uint32_t index;
        uint32_t generation;
        const Component* owner;
        WaitKind kind = WaitKind::None;
        int64_t due = 0;
        uint64_t waitFrame = 0;
    };
    // The wait kinds a pass resumes, one bit each.
    static constexpr uint32_t KindBit(WaitKind kind) { return 1u << static_cast<uint32_t>(kind); }

    const Record* Find(RoutineHandle handle) const;
    // Whether the entry's wait is over as far as the entry tells: a condition is then still to be tested.
    bool WaitOver(const Entry& entry) const;
    template <class Ready>
    void ResumeWhere(uint32_t kinds, Ready ready);
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    void Compact();

    const Clock& clock;
    // A deque keeps records in place while routines start others during a resumption.
    std::deque<Record> records;
    std::vector<uint32_t> freeRecords;
    // Started routines in start order; entries of ended ones are dropped between passes (each record
    // knows its entry's place, kept up to date when entries move).
    std::vector<Entry> order;
    size_t staleEntries = 0;
    int passDepth = 0;
};

}  // namespace Brisvale::Platform
