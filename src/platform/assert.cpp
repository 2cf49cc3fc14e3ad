// What a broken expectation of the game does: a logged error, and a stop in a validate build.
#include "platform/assert.h"

#include <string>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

bool ExpectationFailed(const char* condition, const char* why, const char* file, int line) {
    const std::string text = std::string(file) + ":" + std::to_string(line) + ": expected '" + condition +
                             "', which cannot fail: " + why;
#ifdef BV_VALIDATE
    BV_ASSERT(false, text.c_str());
#endif
    Debug::LogError(text);
    return false;
}

}  // namespace Brisvale::Platform
