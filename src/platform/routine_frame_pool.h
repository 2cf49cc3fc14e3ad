// Storage for routine frames: freed frames are kept by size and handed out again, so a steady turn's
// routines allocate nothing.
#pragma once

#include <cstddef>

namespace Brisvale::Platform {

// One pool per thread; a frame may be freed on another thread than the one that took it. Frames larger
// than the largest class come from the heap each time. Under AddressSanitizer every frame comes from the
// heap, so a use after the end of a routine is still caught.
class RoutineFramePool {
public:
    static void* Take(std::size_t size);
    static void Give(void* frame, std::size_t size) noexcept;
};

}  // namespace Brisvale::Platform
