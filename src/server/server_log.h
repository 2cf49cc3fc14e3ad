// The server's own log lines (start, refusals, storage failures) on stderr, one line each.
#pragma once

#include <string_view>

namespace Brisvale::Server {

class ServerLog {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Tests silence the lines they provoke on purpose.
    static void SetQuiet(bool quiet);
};

}  // namespace Brisvale::Server
