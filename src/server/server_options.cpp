// Parsing of the serve flags, each checked with a message that names it.
#include "server/server_options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace Brisvale::Server {

namespace {

// Reads the flags in pairs with their values and stops at the first bad one with a message,
// leaving what earlier flags stored in place. Numbers go through one strict helper that wants the
// whole text consumed. The TLS pair and the default database are settled after the loop, so the
// two TLS flags may come in either order and the data folder is touched only when the URL is still
// empty.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    // from_chars skips no spaces and stops at the first character it cannot use, so "80x" yields
    // 80 but ends early and is refused.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

bool ParseListenAddress(const std::string& text, std::string& host, int& port) {
    // The last colon starts the port, which leaves the colons of an IPv6 host alone: "[::1]:8080"
    // gives ::1 and 8080.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    std::string hostPart = text.substr(0, colon);
    if (hostPart.size() >= 2 && hostPart.front() == '[' && hostPart.back() == ']')
        hostPart = hostPart.substr(1, hostPart.size() - 2);
    int number = 0;
    if (!ParseNumber(text.substr(colon + 1), number) || number < 0 || number > 65535) return false;
    // Both outputs are written only after every check, so a refused text leaves them as they were.
    // ":8080" listens on all IPv4 interfaces.
    host = hostPart.empty() ? "0.0.0.0" : hostPart;
    port = number;
    return true;
}

std::string DefaultDatabaseUrl() {
    std::filesystem::path folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        folder = std::filesystem::path(xdg) / "brisvale";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".local/share/brisvale";
    else
        folder = ".";
    // The error code overload keeps a failed creation from throwing; the path is returned all the
    // same.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return "sqlite:" + (folder / "brisvale-server.db").string();
}

std::optional<std::string> ParseServeOptions(const std::vector<std::string>& args, ServeOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // The value is demanded before the flag is recognised, so an unknown word at the end gets
        // this message too.
        if (i + 1 >= args.size()) return flag + " needs a value (or is not a flag of serve)";
        const std::string& value = args[++i];
        if (flag == "--listen") {
            if (!ParseListenAddress(value, options.host, options.port))
                return "--listen wants HOST:PORT, for instance 127.0.0.1:8080";
        } else if (flag == "--db") {
            options.databaseUrl = value;
        } else if (flag == "--threads") {
            if (!ParseNumber(value, options.threads) || options.threads < 1 || options.threads > 256)
                return "--threads wants a number from 1 to 256";
        } else if (flag == "--tls-cert") {
            options.tlsCert = value;
        } else if (flag == "--tls-key") {
            options.tlsKey = value;
        } else if (flag == "--access-log") {
            options.accessLog = value;
        } else if (flag == "--write-limit-address" || flag == "--write-limit-identity") {
            double rate = 0;
            if (!ParseNumber(value, rate) || rate < 0)
                return flag + " wants writes per second (0 turns it off)";
            (flag == "--write-limit-address" ? options.addressWritesPerSecond
                                             : options.identityWritesPerSecond) = rate;
        } else {
            return "unknown flag " + flag;
        }
    }
    // The two differ only when one is given without the other; both or neither pass.
    if (options.tlsCert.empty() != options.tlsKey.empty()) return "--tls-cert and --tls-key go together";
    if (options.databaseUrl.empty()) options.databaseUrl = DefaultDatabaseUrl();
    return std::nullopt;
}

}  // namespace Brisvale::Server
