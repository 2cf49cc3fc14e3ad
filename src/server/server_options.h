// The command line of brisvale-server serve: listen address, database, threads, TLS, logs, limits.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Brisvale::Server {

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8080;          // 0 picks a free port, printed at start
    std::string databaseUrl;  // empty: DefaultDatabaseUrl()
    int threads = 4;
    std::string tlsCert;
    std::string tlsKey;
    std::string accessLog = "-";
    double addressWritesPerSecond = 50;
    double identityWritesPerSecond = 5;
};

// Fills `options` from the arguments after "serve"; on an error returns its message.
std::optional<std::string> ParseServeOptions(const std::vector<std::string>& args, ServeOptions& options);
// Reads "HOST:PORT", "[V6]:PORT" or ":PORT".
bool ParseListenAddress(const std::string& text, std::string& host, int& port);
// "sqlite:<data folder>/brisvale-server.db"; the data folder is $XDG_DATA_HOME/brisvale or
// ~/.local/share/brisvale, created when missing.
std::string DefaultDatabaseUrl();

}  // namespace Brisvale::Server
