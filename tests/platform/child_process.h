// Runs a piece of a test in a forked child, for what must not touch the test process (limits, users).
#pragma once

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace Brisvale::Testing {

// The child's exit code (0: every check passed), or -1 when it did not exit normally. The body must
// not use test assertions: it returns a code instead, so failures stay readable from the parent.
template <typename Body>
int RunInChild(Body body) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) _exit(body());
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace Brisvale::Testing
