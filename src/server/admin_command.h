// brisvale-server admin: what an operator sets (version, maintenance, notices, coupons, black list,
// mission sets, a player's record), written straight into the database.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Brisvale::Server {

class AdminCommand {
public:
    // `args` are the words after "admin". Returns the exit status: 0 done, 1 refused or failed, 2 usage.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static void PrintUsage(std::ostream& out);
};

}  // namespace Brisvale::Server
