// Date-time texts: the forms read, the impossible dates refused, and the text written back.
#include "system/date_time.h"

#include <gtest/gtest.h>

namespace Brisvale::Scripts::System {
namespace {

// Checks DateTime by parsing texts and writing them back, then by comparing counts of seconds.
// Whatever separators were read, ToString writes dashes and a space, and a date alone becomes
// midnight. An impossible date is refused, not rolled over to the next valid one.
TEST(DateTimeTest, ReadsTheFormsOfADateTimeText) {
    struct Case {
        const char* text;
        const char* written;  // null: refused
    };
    // 2024 is a leap year and 2025 is not, which decides the two 29 February rows. Mixed
    // separators and a time without seconds are refused too.
    const Case cases[] = {
        {"2026-03-01 12:00:00", "2026-03-01 12:00:00"},
        {"2026/03/01 23:59:59", "2026-03-01 23:59:59"},
        {"2024-02-29T08:05:09", "2024-02-29 08:05:09"},
        {"2026-03-01", "2026-03-01 00:00:00"},
        {"0001-01-01 00:00:00", "0001-01-01 00:00:00"},
        {"2025-02-29 00:00:00", nullptr},
        {"2026-13-01 00:00:00", nullptr},
        {"2026-03-01 24:00:00", nullptr},
        {"2026-03/01 00:00:00", nullptr},
        {"2026-03-01 12:00", nullptr},
        {"", nullptr},
        {"yesterday", nullptr},
    };
    for (const Case& c : cases) {
        auto parsed = DateTime::Parse(c.text);
        if (c.written) {
            ASSERT_TRUE(parsed) << c.text;
            EXPECT_EQ(parsed->ToString(), c.written);
        } else {
            EXPECT_FALSE(parsed) << c.text;
        }
    }
}

TEST(DateTimeTest, SecondsCountAcrossDaysAndYears) {
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).seconds, 0);
    // 20513 days of 86400 seconds, plus 43200 for noon.
    EXPECT_EQ(DateTime::FromCivil(2026, 3, 1, 12).seconds, 1772366400);
    EXPECT_EQ(DateTime::FromCivil(2026, 1, 1).seconds - DateTime::FromCivil(2025, 12, 31, 23, 59, 59).seconds,
              1);
    EXPECT_TRUE(DateTime::IsUnset(""));
    EXPECT_TRUE(DateTime::IsUnset(DateTime::ZeroText));
    // A date without a time still counts as set.
    EXPECT_FALSE(DateTime::IsUnset("2026-03-01"));
}

}  // namespace
}  // namespace Brisvale::Scripts::System
