/*
 * Checks that log lines go to the innermost capture while it lives, and to the outer one again
 * once it is gone.
 */
#include "platform/debug_log.h"

#include <gtest/gtest.h>

using namespace Brisvale::Platform;

TEST(DebugLog, CaptureNestsAndRestoresTheOuterOne) {
    LogCapture outer;
    {
        LogCapture inner;
        Debug::LogError("broken level");
        EXPECT_TRUE(inner.ContainsError("broken"));
    }
    Debug::Log("after");
    EXPECT_FALSE(outer.Contains("broken"));
    EXPECT_TRUE(outer.Contains("after"));
    EXPECT_FALSE(outer.ContainsError("after"));
}
