#pragma once
// Calendar arithmetic on UTC days (proleptic Gregorian, no leap seconds), written out because the
// <chrono> calendar is missing from some of the standard libraries the project builds with.
#include <cstdint>

namespace server {

struct CivilDate {
    std::int64_t year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

class CivilTime {
public:
    static constexpr std::int64_t kMsPerDay = 86'400'000;

    // Days since 1970-01-01 of the UTC day holding `unixMs` (rounds toward minus infinity).
    static std::int64_t DayOf(std::int64_t unixMs);
    static CivilDate DateOf(std::int64_t daysSinceEpoch);
    static std::int64_t DaysOf(const CivilDate& date);
    // Sunday 0 .. Saturday 6.
    static int WeekdayOf(std::int64_t daysSinceEpoch);
};

}  // namespace server
