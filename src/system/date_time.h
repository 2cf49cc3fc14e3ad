// A calendar date-time in whole seconds of civil time, and its text form "yyyy-MM-dd HH:mm:ss".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brisvale::Scripts::System {

struct DateTime {
    std::int64_t seconds = 0;  // since 1970-01-01 00:00:00, no zone

    // The text a date-time field holds before anything was stored in it.
    static constexpr std::string_view ZeroText = "0001-01-01 00:00:00";

    // "yyyy-MM-dd HH:mm:ss" (also with '/' between the date's parts or 'T' before the time; the time
    // may be left out). Nothing for any other text or an impossible date.
    static std::optional<DateTime> Parse(std::string_view text);
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    std::string ToString() const;

    // Empty or the zero date: the field holds no time yet.
    static bool IsUnset(std::string_view text);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace Brisvale::Scripts::System
