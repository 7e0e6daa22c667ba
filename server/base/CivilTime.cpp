/*
 * Converts between Unix milliseconds, day counts since 1970-01-01 and civil dates with integer
 * arithmetic alone. A timestamp goes through DayOf first; the day number it yields feeds DateOf or
 * WeekdayOf, and DaysOf turns a date back into such a number. Nothing is range-checked, so DaysOf
 * takes month and day as given.
 */
#include "server/base/CivilTime.h"

namespace server {

std::int64_t CivilTime::DayOf(std::int64_t unixMs) {
    std::int64_t day = unixMs / kMsPerDay;
    // Division truncates toward zero: -1 ms gives day 0 with a negative remainder and must move to
    // day -1.
    if (unixMs % kMsPerDay < 0) --day;
    return day;
}

// Howard Hinnant's days_from_civil / civil_from_days: eras of 400 years, March-based years so the
// leap day is the last day of a year.
CivilDate CivilTime::DateOf(std::int64_t daysSinceEpoch) {
    const std::int64_t z = daysSinceEpoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February belong to the March-based year begun before, hence the 1. Day 0 gives
    // era 4, yearOfEra 369 and monthFromMarch 10: January of 369 + 1600 + 1 = 1970.
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

std::int64_t CivilTime::DaysOf(const CivilDate& date) {
    const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9;
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int CivilTime::WeekdayOf(std::int64_t daysSinceEpoch) {
    // 1970-01-01 was a Thursday (4).
    const std::int64_t weekday = (daysSinceEpoch + 4) % 7;
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

}  // namespace server
