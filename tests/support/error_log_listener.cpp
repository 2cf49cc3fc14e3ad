// Fails the running test on an error line in the log that the test did not declare.
#include "support/error_log_listener.h"

#include <atomic>
#include <string>
#include <string_view>

#include "platform/debug_log.h"
#include "support/expect_error_log.h"

namespace Brisvale::Tests {

namespace {
// Lines logged between tests (static set-up, the program's end) belong to no test.
std::atomic<bool> testRunning = false;

void HearError(std::string_view line) {
    if (!testRunning || ExpectErrorLog::Declares(line)) return;
    ADD_FAILURE() << "unexpected error line in the log: " << line;
}
}  // namespace

void ErrorLogListener::Install() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ErrorLogListener);
    Platform::Debug::SetErrorListener(&HearError);
}

void ErrorLogListener::OnTestStart(const ::testing::TestInfo&) {
    testRunning = true;
}

void ErrorLogListener::OnTestEnd(const ::testing::TestInfo&) {
    testRunning = false;
}

}  // namespace Brisvale::Tests
