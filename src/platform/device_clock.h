// The device's calendar clock: local date and time in whole seconds, replaceable by tests.
#pragma once

#include <cstdint>
#include <functional>

namespace Brisvale::Platform {

class DeviceClock {
public:
    // Seconds since 1970-01-01 00:00:00 of the device's local civil time (the zone offset included),
    // so a date-time text read back as civil time compares with it directly.
    using Source = std::function<std::int64_t()>;

    static std::int64_t LocalSeconds();
    // Replaces the clock (nullptr: back to the system clock).
    static void Set(Source source);
};

}  // namespace Brisvale::Platform
