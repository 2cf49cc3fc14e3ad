// The test program's entry: GoogleTest with the error log listener installed.
#include <gtest/gtest.h>

#include "support/error_log_listener.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Brisvale::Tests::ErrorLogListener::Install();
    return RUN_ALL_TESTS();
}
