// One line per request: time, method, path, status and latency; never a form value or an address.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace Brisvale::Server {

class AccessLog {
public:
    // "-" is stdout, "off" writes nothing, anything else is a file opened for appending.
    explicit AccessLog(const std::string& target);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    bool IsOpen() const { return out != nullptr || off; }
    void Write(std::string_view method, std::string_view path, int status, std::chrono::nanoseconds latency);

private:
    std::FILE* out = nullptr;
    bool ownsFile = false;
    bool off = false;
    std::mutex mutex;
};

}  // namespace Brisvale::Server
