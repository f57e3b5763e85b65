/*
 * Checks conversion between calendar dates and day counts from 1970-01-01, and the text form of a
 * time given in seconds. Dates counted by hand fix the scale in both directions. A walk from year
 * 1 to 9999 then compares each converted day with a date the test advances itself through
 * daysInMonth, so the leap-year checks underpin the walk as well.
 */
#include "platform/CivilTime.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CivilTime, KnownDaysAndLeapYears)
{
    struct Case {
        CivilDay day;
        std::int64_t days; // since 1970-01-01, counted by hand from the calendar
    };
    const Case cases[] = {
        {{1970, 1, 1}, 0},        {{1969, 12, 31}, -1},     {{2000, 2, 29}, 11016}, {{2000, 3, 1}, 11017},
        {{1900, 2, 28}, -25509},  {{1900, 3, 1}, -25508},   {{1601, 1, 1}, -134774}, {{1, 1, 1}, -719162},
        {{9999, 12, 31}, 2932896},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day.year) + "-" + std::to_string(c.day.month) + "-" + std::to_string(c.day.day));
        EXPECT_EQ(daysFromCivil(c.day), c.days);
        const CivilDay back = civilFromDays(c.days);
        EXPECT_EQ(back.year, c.day.year);
        EXPECT_EQ(back.month, c.day.month);
        EXPECT_EQ(back.day, c.day.day);
    }
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_TRUE(isLeapYear(2004));
    EXPECT_FALSE(isLeapYear(2005));
    EXPECT_EQ(daysInMonth(2004, 2), 29);
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(2005, 4), 30);
    EXPECT_EQ(daysInMonth(2005, 12), 31);
}

// Walking day by day from year 1 to 9999, each day follows the one before
// by the calendar's own rule, and converts back to the same count.
TEST(CivilTime, EveryDayFollowsTheDayBefore)
{
    CivilDay want{1, 1, 1};
    for (std::int64_t d = daysFromCivil(want); d <= 2932896; ++d) {
        const CivilDay got = civilFromDays(d);
        ASSERT_TRUE(got.year == want.year && got.month == want.month && got.day == want.day) << d;
        ASSERT_EQ(daysFromCivil(got), d);
        // After 1900-02-28 the day becomes 29, above that month's 28, so it turns into 1900-03-01.
        if (++want.day > daysInMonth(want.year, want.month)) {
            want.day = 1;
            if (++want.month > 12) {
                want.month = 1;
                ++want.year;
            }
        }
    }
}

TEST(CivilTime, IsoTextWithinFourDigitYearsOnly)
{
    EXPECT_EQ(isoDateTime(0), "1970-01-01T00:00:00");
    // One second before the epoch is second 86399 of day -1, so the split into days has to round
    // down, not toward zero.
    EXPECT_EQ(isoDateTime(-1), "1969-12-31T23:59:59");
    // 951782400 is 11016 * 86400, the start of 2000-02-29; 3723 is 1 * 3600 + 2 * 60 + 3.
    EXPECT_EQ(isoDateTime(951782400 + 3723), "2000-02-29T01:02:03");
    EXPECT_EQ(isoDateTime(kFirstIsoSecond), "0001-01-01T00:00:00");
    EXPECT_EQ(isoDateTime(kLastIsoSecond), "9999-12-31T23:59:59");
    EXPECT_FALSE(isoDateTime(kFirstIsoSecond - 1));
    EXPECT_FALSE(isoDateTime(kLastIsoSecond + 1));
}
