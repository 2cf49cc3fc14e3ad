// Inclusive bounds an integer read from a stored record must keep.
#pragma once

#include <cstdint>
#include <limits>

namespace Brisvale::Scripts::System {

struct IntRange {
    std::int64_t min = std::numeric_limits<int>::min();
    std::int64_t max = std::numeric_limits<int>::max();
};

}  // namespace Brisvale::Scripts::System
