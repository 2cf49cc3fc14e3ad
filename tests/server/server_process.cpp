// fork and exec of the server binary; its first stdout line names the port it listens on.
#include "server_process.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Brisvale::Server::Testing {

namespace {

constexpr int kStartLimitMs = 10000;

}  // namespace

// Any failure before the port has been read leaves port at 0.
ServerProcess::ServerProcess(const std::string& databaseUrl) {
    int output[2];
    if (pipe(output) != 0) return;
    pid = fork();
    if (pid == 0) {
        // The server never outlives the test program, whatever ends it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execl(BRISVALE_SERVER_BINARY, BRISVALE_SERVER_BINARY, "serve", "--listen", "127.0.0.1:0", "--db",
              databaseUrl.c_str(), "--threads", "4", "--access-log", "off", "--write-limit-address", "0",
              "--write-limit-identity", "0", static_cast<char*>(nullptr));
        // _exit skips the exit handlers and buffered output that the child copied from the test
        // program.
        _exit(127);
    }
    // With the parent's write end still open, read would never report end of file if the server
    // died early.
    close(output[1]);
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{output[0], POLLIN, 0};
        // Waiting in steps of 100 ms lets the loop check its deadline while the server is silent.
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    const std::size_t colon = line.rfind(':');
    if (line.find("listening on") != std::string::npos && colon != std::string::npos)
        port = std::atoi(line.c_str() + colon + 1);
}

// waitpid reaps the child, and resetting pid makes the destructor's call do nothing. The guard
// matters because kill with -1 would signal every process it may reach.
void ServerProcess::Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

ServerProcess::~ServerProcess() {
    Kill();
}

}  // namespace Brisvale::Server::Testing
