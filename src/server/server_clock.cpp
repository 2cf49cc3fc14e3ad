// Local date-time texts and day starts through the C library's time zone rules.
#include "server/server_clock.h"

#include <cstdio>
#include <ctime>

namespace Brisvale::Server {

namespace {

// Converts between epoch seconds and local time, using a std::tm as the halfway form. Both text
// forms share one formatter, which fills the std::tm with localtime_r so that threads share no
// static buffer. The day start and the parser edit or fill the fields themselves and let mktime
// turn them back into seconds.
std::string Format(std::int64_t seconds, const char* pattern) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, pattern, &local);
    return text;
}

}  // namespace

std::string ServerClock::DateTimeText(std::int64_t seconds) {
    return Format(seconds, "%Y-%m-%d %H:%M:%S");
}

std::string ServerClock::CompactText(std::int64_t seconds) {
    return Format(seconds, "%Y%m%d%H%M%S");
}

std::int64_t ServerClock::StartOfDay(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // With -1 mktime works out daylight saving for midnight itself; the flag of the given time
    // would be an hour off on a day whose clocks change in between.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

std::optional<std::int64_t> ServerClock::Parse(const std::string& text) {
    std::tm local{};
    int consumed = 0;
    // %n stores the characters read, so trailing text is refused: "2024-05-01 10:00:00x" fills six
    // fields but consumes 19 of 20.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) == 6 &&
        consumed == static_cast<int>(text.size())) {
    } else if (local = std::tm{}, consumed = 0; std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &local.tm_year,
                                                            &local.tm_mon, &local.tm_mday, &consumed) == 3 &&
                                                consumed == static_cast<int>(text.size())) {
    } else {
        return std::nullopt;
    }
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 ||
        local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 59)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2024-05 becomes 124 and 4.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

}  // namespace Brisvale::Server
