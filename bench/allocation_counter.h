// Counts heap allocations of a benchmark program, so a steady frame can be shown to make none.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace Brisvale::Bench {
inline std::atomic<long> allocations{0};
}  // namespace Brisvale::Bench

// Included by exactly one file of a program: it replaces the global allocation functions.
// The replacement pair is malloc/free underneath; GCC cannot see that the two match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    Brisvale::Bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
