// brisvale-server serve: parse the flags, start the backend, serve until SIGINT or SIGTERM.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Brisvale::Server {

class ServerRunner {
public:
    // `args` are the words after "serve"; returns the exit status (0 stopped by a signal, 1 failed, 2 usage).
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static void PrintUsage(std::ostream& out);
};

}  // namespace Brisvale::Server
