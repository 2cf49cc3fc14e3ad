// A waiting-condition object a routine can await: tested once per frame until it reports done.
#pragma once

namespace Brisvale::Platform {

// Awaited by pointer or reference (`co_await condition;`); the routine resumes in the first routine
// phase after the awaiting frame in which IsDone() returns true. The object must outlive the wait.
class WaitCondition {
public:
    virtual ~WaitCondition() = default;
    virtual bool IsDone() = 0;
};

}  // namespace Brisvale::Platform
