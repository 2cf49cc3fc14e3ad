// The brisvale-server program started as a child process on loopback, for tests that kill it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Brisvale::Server::Testing {

class ServerProcess {
public:
    // Starts `brisvale-server serve` on 127.0.0.1 with a free port and the given database and waits
    // (at most a few seconds) for it to listen. `Port` is 0 when it did not start.
    explicit ServerProcess(const std::string& databaseUrl);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port; }
    // SIGKILL: no shutdown, no flush, whatever the server was doing.
    void Kill();

private:
    pid_t pid = -1;
    int port = 0;
};

}  // namespace Brisvale::Server::Testing
