// A small handle to a started routine, valid to keep after the routine ended.
#pragma once

#include <cstdint>

namespace Brisvale::Platform {

class RoutineHandle {
public:
    RoutineHandle() = default;

    // False once the routine finished, failed or was stopped.
    bool IsRunning() const;
    bool IsNull() const { return generation == 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(uint32_t index, uint32_t generation) : index(index), generation(generation) {}

    uint32_t index = 0;
    uint32_t generation = 0;
};

}  // namespace Brisvale::Platform
