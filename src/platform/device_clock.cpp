// The device's calendar clock: the system's local time unless a test set another source.
#include "platform/device_clock.h"

#include <ctime>

namespace Brisvale::Platform {

namespace {

DeviceClock::Source& CurrentSource() {
    static DeviceClock::Source source;
    return source;
}

std::int64_t SystemLocalSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return static_cast<std::int64_t>(now) + parts.tm_gmtoff;
}

}  // namespace

std::int64_t DeviceClock::LocalSeconds() {
    const Source& source = CurrentSource();
    return source ? source() : SystemLocalSeconds();
}

void DeviceClock::Set(Source source) {
    CurrentSource() = std::move(source);
}

}  // namespace Brisvale::Platform
