// Generation numbers for handles: never 0 (the null handle's) and, per counter, never repeated in a run.
#pragma once

#include <cstdint>

namespace Brisvale::Platform {

class GenerationCounter {
public:
    uint32_t Next() {
        if (++last == 0) ++last;
        return last;
    }

private:
    uint32_t last = 0;
};

}  // namespace Brisvale::Platform
