/*
 * Converts between day counts from 1970-01-01 and calendar dates, and writes a count of seconds as
 * ISO 8601 text. The text conversion splits its seconds into a whole day and a time within it,
 * then has civilFromDays name the day. The two day conversions are inverses and share the offset
 * 719468, so they must change together.
 */
#include "platform/CivilTime.h"

// --- System ----------------------------------------------------------------
#include <cstdio>

namespace platform {

int daysInMonth(std::int64_t year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[(month - 1) % 12];
}

// Both conversions count in eras of 400 years (146097 days) whose years
// begin on 1 March, so that the leap day is the last day of a year; this is
// the well-known method of H. Hinnant's "chrono-compatible low-level date
// algorithms".

std::int64_t daysFromCivil(const CivilDay& d)
{
    // January and February belong to the year that began the March before.
    const std::int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years: year -1 falls in era -1,
    // not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;                           // 0-399
    const std::int64_t monthFromMarch = d.month > 2 ? d.month - 3 : d.month + 9; // 0-11
    // The fraction gives the days before the month, counted from March: 0 for March, 31 for April,
    // 61 for May.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + d.day - 1; // 0-365
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468; // 719468: 0000-03-01 to 1970-01-01
}

CivilDay civilFromDays(std::int64_t days)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;                                                 // 0-146096
    // Takes the leap days out before dividing by 365. Day 1460, the first 29 February of an era,
    // gives 1459 / 365 = 3, still year 3 rather than 4.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365; // 0-399
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);   // 0-365
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;                                  // 0-11
    CivilDay out;
    out.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    out.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    out.year = yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0);
    return out;
}

std::optional<std::string> isoDateTime(std::int64_t seconds)
{
    if (seconds < kFirstIsoSecond || seconds > kLastIsoSecond)
        return std::nullopt;
    constexpr std::int64_t kDay = 86400;
    // Rounds down, so that inDay is never negative: second -1 is day -1 with 86399 left, 23:59:59
    // on 1969-12-31.
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - (kDay - 1)) / kDay;
    const std::int64_t inDay = seconds - days * kDay;
    const CivilDay d = civilFromDays(days);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(d.year), d.month, d.day,
                  static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    return std::string(buf);
}

} // namespace platform
