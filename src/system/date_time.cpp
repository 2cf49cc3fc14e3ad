// Calendar date-times: civil dates to day numbers and back, and the text form.
#include "system/date_time.h"

#include <charconv>
#include <cstdio>

namespace Brisvale::Scripts::System {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted by 399 to round down to their
    // 400-year era.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Months run from March = 0, and the fraction gives the days before the month: April is 1, and
    // (153 + 2) / 5 = 31, the length of March.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and the last term puts 1970-01-01 at 0: it lies in era 4 on day
    // 135080, and 584388 + 135080 = 719468.
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    std::int64_t year;
    int month, day;
};

Civil CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // The corrections take out leap days before dividing by 365. On the era's last day, 146096,
    // this gives (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February were counted with the March-based year before them, so they get one
    // year added back.
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table directly.
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Reads exactly `width` digits at `at`.
bool Number(std::string_view text, std::size_t at, std::size_t width, int& value) {
    if (at + width > text.size()) return false;
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // The result needs no check: every character is known to be a digit, and the widths used here,
    // at most 4, fit an int.
    std::from_chars(text.data() + at, text.data() + at + width, value);
    return true;
}

}  // namespace

// Checks no ranges itself; Parse does that before calling.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return {DaysFromCivil(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second};
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, so the characters at 4 and 7 exist. Both separators must match,
    // so "2024-01/02" is refused.
    const bool sameSeparators = text.size() >= 10 && (text[4] == '-' || text[4] == '/') && text[7] == text[4];
    if (!sameSeparators || !Number(text, 0, 4, year) || !Number(text, 5, 2, month) ||
        !Number(text, 8, 2, day))
        return std::nullopt;
    if (text.size() != 10) {
        const bool timeShape =
            text.size() == 19 && (text[10] == ' ' || text[10] == 'T') && text[13] == ':' && text[16] == ':';
        if (!timeShape || !Number(text, 11, 2, hour) || !Number(text, 14, 2, minute) ||
            !Number(text, 17, 2, second))
            return std::nullopt;
    }
    // The month is tested before DaysInMonth is called, which relies on it.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    return FromCivil(year, month, day, hour, minute, second);
}

std::string DateTime::ToString() const {
    std::int64_t days = seconds / SecondsPerDay;
    std::int64_t rest = seconds % SecondsPerDay;
    // Times before 1970 leave a negative remainder, so a day is borrowed: -1 second becomes day -1
    // with 86399 seconds left, 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += SecondsPerDay;
        --days;
    }
    const Civil civil = CivilFromDays(days);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(civil.year),
                  civil.month, civil.day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return text;
}

bool DateTime::IsUnset(std::string_view text) {
    // The zero text is also a date that Parse accepts, so callers need this test to tell an unset
    // field from a stored time. Only the exact spelling matches.
    return text.empty() || text == ZeroText;
}

}  // namespace Brisvale::Scripts::System
