// Log lines with a UTC time stamp, written whole under a lock so threads never interleave them.
#include "server/server_log.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace Brisvale::Server {

namespace {

std::atomic<bool> quiet{false};
std::mutex writeMutex;

void Write(const char* level, std::string_view text) {
    if (quiet) return;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line = std::string(stamp) + " " + level + " " + std::string(text) + "\n";
    std::lock_guard lock(writeMutex);
    std::fputs(line.c_str(), stderr);
}

}  // namespace

void ServerLog::Info(std::string_view text) {
    Write("info", text);
}
void ServerLog::Warning(std::string_view text) {
    Write("warning", text);
}
void ServerLog::Error(std::string_view text) {
    Write("error", text);
}
void ServerLog::SetQuiet(bool value) {
    quiet = value;
}

}  // namespace Brisvale::Server
