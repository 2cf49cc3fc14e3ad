// Assertions that carry their reason; on outside release builds, like the engine's own invariants.
#pragma once

#include <cstdio>
#include <cstdlib>

#define BV_ASSERT(cond, why)                                                                            \
    do {                                                                                                \
        if (!(cond)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: assertion '%s' failed: %s\n", __FILE__, __LINE__, #cond, why); \
            std::abort();                                                                               \
        }                                                                                               \
    } while (0)

// Costlier invariant checks (whole-board validation each frame) only in a BV_VALIDATE build.
#ifdef BV_VALIDATE
#define BV_VALIDATE_CHECK(cond, why) BV_ASSERT(cond, why)
#else
#define BV_VALIDATE_CHECK(cond, why) \
    do {                             \
    } while (0)
#endif
