// Storage for routine frames: freed frames are kept by size and handed out again, so a steady turn's
// routines allocate nothing.
#include "platform/routine_frame_pool.h"

#include <array>
#include <new>
#include <utility>

namespace Brisvale::Platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif

constexpr std::size_t Granule = 64;
constexpr std::size_t Classes = 64;  // frames up to 4 KiB

struct FreeFrame {
    FreeFrame* next;
};

std::size_t ClassOf(std::size_t size) {
    return (size + Granule - 1) / Granule - 1;
}

class FreeLists {
public:
    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists();

    std::array<FreeFrame*, Classes> heads{};
};

thread_local FreeLists lists;
// Trivially destructible, so it can still be read when frames outlive the thread's lists (a routine
// destroyed by another thread-local's destructor).
thread_local bool listsGone = false;

FreeLists::~FreeLists() {
    for (FreeFrame*& head : heads)
        while (head) ::operator delete(std::exchange(head, head->next));
    listsGone = true;
}

}  // namespace

void* RoutineFramePool::Take(std::size_t size) {
    const std::size_t index = ClassOf(size);
    if (!Pooled || index >= Classes || listsGone) return ::operator new(size);
    FreeFrame*& head = lists.heads[index];
    if (!head) return ::operator new((index + 1) * Granule);
    return std::exchange(head, head->next);
}

void RoutineFramePool::Give(void* frame, std::size_t size) noexcept {
    const std::size_t index = ClassOf(size);
    if (!Pooled || index >= Classes || listsGone) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = lists.heads[index];
    head = new (frame) FreeFrame{head};
}

}  // namespace Brisvale::Platform
