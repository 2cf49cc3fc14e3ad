// Fails the running test on an error line in the log that the test did not declare.
#pragma once

#include <gtest/gtest.h>

namespace Brisvale::Tests {

// An error line logged while a test runs fails it, with the line in the message, unless an
// ExpectErrorLog declares it or the test found it in a LogCapture (ContainsError). Warnings pass.
class ErrorLogListener : public ::testing::EmptyTestEventListener {
public:
    // Hands a listener to GoogleTest and makes it hear the log's error lines.
    static void Install();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

}  // namespace Brisvale::Tests
