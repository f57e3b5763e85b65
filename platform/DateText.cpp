/*
 * Reads the local date and writes it as banner text in code page 932. The weekday name comes from
 * the user's locale, with English as the fallback, and is brought to that code page before it
 * joins the rest.
 */
#include "platform/DateText.h"

// --- Project ---------------------------------------------------------------
#include "platform/Cp932.h"

// --- System ----------------------------------------------------------------
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace platform {

Date today()
{
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    // struct tm counts years from 1900 and months from 0.
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
}

std::string longWeekdayName(int weekday)
{
    static const char* const english[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    // Brings any number into 0-6, negative ones too: -1 becomes 6, Saturday.
    weekday = ((weekday % 7) + 7) % 7;
    locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        return english[weekday];
    // Copied into a string because the returned text may not outlive freelocale.
    std::string name = nl_langinfo_l(static_cast<nl_item>(DAY_1 + weekday), loc);
    const std::string codeset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    if (name.empty())
        return english[weekday];
    // Names come in the locale's own code set; UTF-8 is the norm here.
    if (codeset == "UTF-8" || codeset == "utf8")
        return utf8ToCp932(name);
    if (codeset == "SHIFT_JIS" || codeset == "CP932" || codeset == "SJIS")
        return name;
    // For other code sets the bytes decide: valid UTF-8 is converted, anything else is returned
    // unchanged.
    return isValidUtf8(name) ? utf8ToCp932(name) : name;
}

std::string bannerDateText(const Date& date)
{
    std::string out = std::to_string(date.year) + sj("年") + " " + std::to_string(date.month) + sj("月")
        + " " + std::to_string(date.day) + sj("日") + sj("　") + longWeekdayName(date.weekday);
    return out;
}

} // namespace platform
