// The backend clock as the game reads it: server local time as text, and the start of its day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Brisvale::Server {

// The process's time zone (TZ) is the players' day: coupons count per local day and the clock texts
// are local.
class ServerClock {
public:
    // "yyyy-MM-dd HH:mm:ss".
    static std::string DateTimeText(std::int64_t seconds);
    // "yyyyMMddHHmmss".
    static std::string CompactText(std::int64_t seconds);
    static std::int64_t StartOfDay(std::int64_t seconds);
    // Reads "yyyy-MM-dd HH:mm:ss" (or "yyyy-MM-dd", midnight) as local time; none for any other text.
    static std::optional<std::int64_t> Parse(const std::string& text);
};

}  // namespace Brisvale::Server
