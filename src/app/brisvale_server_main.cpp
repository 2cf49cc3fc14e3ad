// brisvale-server: the game's backend (serve) and its operator commands (admin).
#include <iostream>
#include <string>
#include <vector>

#include "server/admin_command.h"
#include "server/server_runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "help") {
        Brisvale::Server::ServerRunner::PrintUsage(std::cout);
        Brisvale::Server::AdminCommand::PrintUsage(std::cout);
        return args.empty() ? 2 : 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "serve") return Brisvale::Server::ServerRunner::Run(rest, std::cout, std::cerr);
    if (args[0] == "admin") return Brisvale::Server::AdminCommand::Run(rest, std::cout, std::cerr);
    std::cerr << "brisvale-server: unknown command " << args[0] << " (serve or admin)\n";
    return 2;
}
