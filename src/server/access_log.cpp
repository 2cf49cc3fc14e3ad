// Access log lines, buffered and flushed per line so a killed server loses none that were written.
#include "server/access_log.h"

#include <ctime>

namespace Brisvale::Server {

AccessLog::AccessLog(const std::string& target) {
    if (target == "off") {
        off = true;
    } else if (target == "-") {
        out = stdout;
    } else {
        // A failed open leaves `out` null with `off` unset, which is how IsOpen tells a bad path
        // from logging that was turned off.
        out = std::fopen(target.c_str(), "a");
        ownsFile = out != nullptr;
    }
}

AccessLog::~AccessLog() {
    // Stdout is not owned, so it stays open for the rest of the process.
    if (ownsFile) std::fclose(out);
}

void AccessLog::Write(std::string_view method, std::string_view path, int status,
                      std::chrono::nanoseconds latency) {
    if (!out) return;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Held through the flush, so lines from parallel requests do not mix. The time is taken
    // earlier, so neighbouring lines may be slightly out of order.
    std::lock_guard lock(mutex);
    std::fprintf(out, "%s %.*s %.*s %d %.3fms\n", stamp, static_cast<int>(method.size()), method.data(),
                 static_cast<int>(path.size()), path.data(), status,
                 std::chrono::duration<double, std::milli>(latency).count());
    std::fflush(out);
}

}  // namespace Brisvale::Server
