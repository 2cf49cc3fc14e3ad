// Declares, for as long as it lives, an error line the test provokes on purpose.
#include "support/expect_error_log.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace Brisvale::Tests {

namespace {
// Error lines may come from the HTTP transfer thread.
std::mutex expectationsMutex;
std::vector<ExpectErrorLog*> expectations;
}  // namespace

ExpectErrorLog::ExpectErrorLog(std::string fragment) : fragment(std::move(fragment)) {
    const std::lock_guard lock(expectationsMutex);
    expectations.push_back(this);
}

ExpectErrorLog::~ExpectErrorLog() {
    int timesSeen = 0;
    {
        const std::lock_guard lock(expectationsMutex);
        expectations.erase(std::find(expectations.begin(), expectations.end(), this));
        timesSeen = seen;
    }
    if (timesSeen == 0) ADD_FAILURE() << "no error line containing \"" << fragment << "\" was logged";
}

bool ExpectErrorLog::Declares(std::string_view line) {
    const std::lock_guard lock(expectationsMutex);
    bool declared = false;
    for (ExpectErrorLog* expectation : expectations) {
        if (line.find(expectation->fragment) == std::string_view::npos) continue;
        ++expectation->seen;
        declared = true;
    }
    return declared;
}

}  // namespace Brisvale::Tests
