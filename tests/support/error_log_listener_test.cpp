// The error log listener: an undeclared error line fails the running test, a declared one passes, and
// a declaration that nothing answers fails too.
#include "support/error_log_listener.h"

#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "support/expect_error_log.h"

namespace Brisvale::Tests {
namespace {

using Platform::Debug;
using Platform::LogCapture;

// Logs lines through Debug and checks which of them become test failures. EXPECT_NONFATAL_FAILURE
// intercepts the failure it expects, so the surrounding test still passes. A LogCapture holds
// errors back, and by the end of its scope hands on those its test neither found nor took.
TEST(ErrorLogListener, AnUndeclaredErrorLineFailsTheTestWithTheLine) {
    EXPECT_NONFATAL_FAILURE(Debug::LogError("the cell is lost"),
                            "unexpected error line in the log: the cell is lost");
}

TEST(ErrorLogListener, WarningsAndDeclaredErrorsPass) {
    Debug::LogWarning("a slow frame");
    ExpectErrorLog expect("a broken level");
    // The declared fragment may stand anywhere in the line, here after "Level 3: ".
    Debug::LogError("Level 3: a broken level");
}

TEST(ErrorLogListener, ADeclaredErrorThatNeverComesFailsTheTest) {
    // The braces end the declaration's life inside the macro, since its destructor is what reports
    // the failure.
    EXPECT_NONFATAL_FAILURE({ ExpectErrorLog expect("never logged"); },
                            "no error line containing \"never logged\" was logged");
}

TEST(ErrorLogListener, ACaptureHandsOnTheErrorsItsTestDidNotLookFor) {
    // The macro accepts exactly one failure, so "looked for" must not be reported as well.
    EXPECT_NONFATAL_FAILURE(
        {
            LogCapture log;
            Debug::LogError("looked for");
            Debug::LogError("passed over");
            EXPECT_TRUE(log.ContainsError("looked for"));
        },
        "unexpected error line in the log: passed over");
}

TEST(ErrorLogListener, ErrorsACaptureTookAreNotHandedOnButLaterOnesAre) {
    EXPECT_NONFATAL_FAILURE(
        {
            LogCapture log;
            Debug::LogError("reported by the caller");
            EXPECT_EQ(log.TakeErrors(), std::vector<std::string>{"reported by the caller"});
            Debug::LogError("after the take");
        },
        "unexpected error line in the log: after the take");
}

TEST(ErrorLogListener, AnInnerCaptureHandsItsErrorsToTheOuterOne) {
    LogCapture outer;
    {
        LogCapture inner;
        Debug::LogError("seen further out");
    }
    // Looking the line up here also keeps the outer capture from handing it on as a failure.
    EXPECT_TRUE(outer.ContainsError("seen further out"));
}

}  // namespace
}  // namespace Brisvale::Tests
