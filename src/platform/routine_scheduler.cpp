// Runs the routines of one engine: starts them, resumes them at their wakeups in start order, ends them.
#include "platform/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/assert.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/debug_log.h"
#include "platform/generation_counter.h"

namespace Brisvale::Platform {

namespace {
// Shared by every scheduler of the process, so a handle from another engine never matches.
GenerationCounter generations;
}  // namespace

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock(clock) {}

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t index = 0; index < records.size(); ++index)
        if (records[index].generation != 0 && !records[index].running) Finish(index);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) {
        Debug::LogError("StartCoroutine on '" + owner->name() + "' with an empty routine");
        return {};
    }
    if (owner->IsDestroyed() || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogError("Routine not started: '" + owner->name() + "' is " +
                        (owner->IsDestroyed() ? "destroyed" : "inactive"));
        root.destroy();
        return {};
    }
    uint32_t index;
    if (!freeRecords.empty()) {
        index = freeRecords.back();
        freeRecords.pop_back();
    } else {
        index = static_cast<uint32_t>(records.size());
        records.emplace_back();
    }
    Record& record = records[index];
    record.root = record.leaf = root;
    record.owner = owner;
    record.generation = generations.Next();
    ++owner->routineCount;
    root.promise().scheduler = this;
    root.promise().record = index;
    record.orderSlot = static_cast<uint32_t>(order.size());
    order.push_back({index, record.generation, owner});

    RoutineHandle handle(index, record.generation);
    Resume(index);
    return handle;
}

const RoutineScheduler::Record* RoutineScheduler::Find(RoutineHandle handle) const {
    if (handle.IsNull() || handle.index >= records.size()) return nullptr;
    const Record& record = records[handle.index];
    return record.generation == handle.generation ? &record : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Record* record = Find(handle);
    return record && !record->stopRequested && !record->done && !record->failed;
}

void RoutineScheduler::Stop(RoutineHandle handle, const Component* owner) {
    const Record* record = Find(handle);
    if (!record) return;
    if (record->owner != owner) {
        Debug::LogWarning("StopCoroutine on '" + owner->name() + "' for a routine another component started");
        return;
    }
    if (record->running) {
        records[handle.index].stopRequested = true;
        return;
    }
    Finish(handle.index);
}

void RoutineScheduler::StopAll(const Component* owner) {
    // The owner's routines that run now stay counted until they reach their next suspension; once every
    // counted one has been met, the rest of the list holds none of the owner's (a routine started by a
    // destructor below is counted and met further on).
    // Ended entries have no owner, so the owner's counted routines are its entries; the walk starts at
    // the earliest of them, found from the end, where the routines of pieces made lately are.
    size_t first = order.size();
    for (uint32_t unseen = owner->routineCount; unseen > 0 && first > 0;)
        if (order[--first].owner == owner) --unseen;
    uint32_t stillRunning = 0;
    for (size_t i = first; i < order.size() && owner->routineCount > stillRunning; ++i) {
        const Entry entry = order[i];
        if (entry.owner != owner) continue;
        Record& record = records[entry.index];
        if (record.generation != entry.generation) continue;
        if (record.running) {
            record.stopRequested = true;
            ++stillRunning;
        } else {
            Finish(entry.index);
        }
    }
}

void RoutineScheduler::Suspend(Routine::Handle handle, const Wait& wait) {
    Routine::promise_type& promise = handle.promise();
    RoutineScheduler& self = *promise.scheduler;
    Record& record = self.records[promise.record];
    record.wait = wait;
    Entry& entry = self.order[record.orderSlot];
    entry.kind = wait.kind;
    entry.waitFrame = self.clock.frameCount();
    if (wait.kind == WaitKind::Seconds) entry.due = self.clock.scaledTicks() + wait.ticks;
    if (wait.kind == WaitKind::SecondsRealtime) entry.due = self.clock.unscaledTicks() + wait.ticks;
}

void RoutineScheduler::SetLeaf(Routine::Handle parent, Routine::Handle leaf) {
    Routine::promise_type& promise = parent.promise();
    BV_ASSERT(promise.scheduler, "a routine awaited a child without being started");
    promise.scheduler->records[promise.record].leaf = leaf;
}

std::coroutine_handle<> RoutineScheduler::FrameFinished(Routine::Handle handle) {
    Routine::promise_type& promise = handle.promise();
    if (!promise.scheduler) return std::noop_coroutine();
    Record& record = promise.scheduler->records[promise.record];
    if (!promise.parent) {
        record.done = true;
        return std::noop_coroutine();
    }
    if (record.failed || record.stopRequested) return std::noop_coroutine();
    record.leaf = promise.parent;
    return promise.parent;
}

void RoutineScheduler::FrameFailed(Routine::Handle handle, const char* what) {
    Routine::promise_type& promise = handle.promise();
    if (!promise.scheduler) return;
    Record& record = promise.scheduler->records[promise.record];
    record.failed = true;
    Debug::LogError("Routine of '" + record.owner->name() + "' ended by " + what);
}

bool RoutineScheduler::WaitOver(const Entry& entry) const {
    switch (entry.kind) {
        case WaitKind::None:
            return false;
        case WaitKind::FixedUpdate:
        case WaitKind::EndOfFrame:
            return true;
        default:
            break;
    }
    // Frame waits never resume in the frame they were awaited in.
    if (clock.frameCount() <= entry.waitFrame) return false;
    switch (entry.kind) {
        case WaitKind::Seconds:
            return clock.scaledTicks() >= entry.due;
        case WaitKind::SecondsRealtime:
            return clock.unscaledTicks() >= entry.due;
        default:
            return true;
    }
}

template <class Ready>
void RoutineScheduler::ResumeWhere(uint32_t kinds, Ready ready) {
    ++passDepth;
    // Routines started during the pass wait for the next one.
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry entry = order[i];
        if ((KindBit(entry.kind) & kinds) == 0 || !WaitOver(entry)) continue;
        Record& record = records[entry.index];
        if (record.generation != entry.generation || record.running) continue;
        bool due = false;
        try {
            due = ready(entry, record);
        } catch (const std::exception& error) {
            record.failed = true;
            Debug::LogError("Routine of '" + record.owner->name() + "' ended: its wait condition threw " +
                            error.what());
        } catch (...) {
            record.failed = true;
            Debug::LogError("Routine of '" + record.owner->name() + "' ended: its wait condition threw");
        }
        if (record.failed)
            Finish(entry.index);
        else if (due)
            Resume(entry.index);
    }
    --passDepth;
    Compact();
}

void RoutineScheduler::ResumeFrameWaits() {
    constexpr uint32_t kinds = KindBit(WaitKind::NextFrame) | KindBit(WaitKind::Seconds) |
                               KindBit(WaitKind::SecondsRealtime) | KindBit(WaitKind::Condition);
    ResumeWhere(kinds, [](const Entry& entry, Record& record) {
        return entry.kind != WaitKind::Condition || record.wait.test(record.wait.context);
    });
}

void RoutineScheduler::ResumeFixedUpdateWaits() {
    ResumeWhere(KindBit(WaitKind::FixedUpdate), [](const Entry&, Record&) { return true; });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    ResumeWhere(KindBit(WaitKind::EndOfFrame), [](const Entry&, Record&) { return true; });
}

void RoutineScheduler::Resume(uint32_t index) {
    Record& record = records[index];
    record.wait = {};
    order[record.orderSlot].kind = WaitKind::None;
    record.running = true;
    record.leaf.resume();
    record.running = false;
    if (record.done || record.failed || record.stopRequested) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Record& record = records[index];
    Routine::Handle root = record.root;
    if (record.owner) --record.owner->routineCount;
    order[record.orderSlot].owner = nullptr;
    order[record.orderSlot].kind = WaitKind::None;
    record = Record{};
    ++staleEntries;
    // Locals' destructors run here and may start or stop other routines; the record is already free.
    root.destroy();
    freeRecords.push_back(index);
}

void RoutineScheduler::Compact() {
    // Ended entries are skipped by every walk, so they may wait until they are a good share of the list.
    if (passDepth > 0 || staleEntries == 0 || staleEntries * 4 < order.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (!order[i].owner) continue;
        if (kept != i) {
            order[kept] = order[i];
            records[order[kept].index].orderSlot = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    order.resize(kept);
    staleEntries = 0;
}

}  // namespace Brisvale::Platform
