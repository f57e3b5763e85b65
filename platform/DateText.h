#pragma once

// --- System ----------------------------------------------------------------
#include <string>

namespace platform {

/// A calendar day; weekday 0 is Sunday.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0;
};

/// Today in local time.
Date today();

/// The long weekday name of the user's locale (LC_TIME, LC_ALL or LANG), in
/// code page 932.
std::string longWeekdayName(int weekday);

/// The date as the banner shows it, in code page 932: the year, "年", a space,
/// the month without a leading zero, "月", a space, the day, "日", a
/// full-width space and the long weekday name.
std::string bannerDateText(const Date& date);

} // namespace platform
