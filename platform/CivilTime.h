#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// A day of the proleptic Gregorian calendar (the one ISO 8601 counts in).
struct CivilDay {
    std::int64_t year = 1970;
    int month = 1; ///< 1-12
    int day = 1;   ///< 1-31
};

/// True for the leap years: every fourth year, but not every hundredth
/// unless it is also a four-hundredth.
constexpr bool isLeapYear(std::int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

/// Days in the month (1-12) of the year.
int daysInMonth(std::int64_t year, int month);

/// Days from 1970-01-01 to the day, negative before it; |year| below 10^12.
std::int64_t daysFromCivil(const CivilDay& day);

/// The day that lies days after 1970-01-01 (before it when negative);
/// |days| below 10^14.
CivilDay civilFromDays(std::int64_t days);

/// Seconds from 1970-01-01T00:00:00 to 0001-01-01T00:00:00 (negative) and
/// to 9999-12-31T23:59:59: the range four-digit years can write.
inline constexpr std::int64_t kFirstIsoSecond = -62135596800;
inline constexpr std::int64_t kLastIsoSecond = 253402300799;

/// The moment seconds after 1970-01-01T00:00:00 as ISO 8601
/// "YYYY-MM-DDThh:mm:ss", no zone; empty outside kFirstIsoSecond to
/// kLastIsoSecond.
std::optional<std::string> isoDateTime(std::int64_t seconds);

} // namespace platform
