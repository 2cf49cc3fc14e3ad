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

namespace Brisvale::Platform {
// Logs a broken expectation, and aborts in a BV_VALIDATE build; always false, for BV_EXPECT.
bool ExpectationFailed(const char* condition, const char* why, const char* file, int line);
}  // namespace Brisvale::Platform

// A state of the game that cannot happen but can be stepped around: true when `cond` holds; otherwise
// one logged error (fatal in a BV_VALIDATE build) and false, so the caller takes its safe way out. Use
// it instead of a silent early return where null is impossible, and keep the plain test where null is
// a state of its own (no scene loaded, a test without that object).
#define BV_EXPECT(cond, why) \
    (static_cast<bool>(cond) || ::Brisvale::Platform::ExpectationFailed(#cond, why, __FILE__, __LINE__))

// Costlier invariant checks (whole-board validation each frame) only in a BV_VALIDATE build.
#ifdef BV_VALIDATE
#define BV_VALIDATE_CHECK(cond, why) BV_ASSERT(cond, why)
#else
#define BV_VALIDATE_CHECK(cond, why) \
    do {                             \
    } while (0)
#endif
