// Declares, for as long as it lives, an error line the test provokes on purpose.
#pragma once

#include <string>
#include <string_view>

namespace Brisvale::Tests {

// Error lines containing `fragment` pass while it lives (the error log listener fails the test on any
// other); the test fails if none was logged by the time it goes.
//
//     ExpectErrorLog expect("no cell template");
class ExpectErrorLog {
public:
    explicit ExpectErrorLog(std::string fragment);
    ~ExpectErrorLog();
    ExpectErrorLog(const ExpectErrorLog&) = delete;
    ExpectErrorLog& operator=(const ExpectErrorLog&) = delete;

    // Whether a living expectation declares `line`; it counts for every one that does.
    static bool Declares(std::string_view line);

private:
    std::string fragment;
    int seen = 0;
};

}  // namespace Brisvale::Tests
