/*
 * Keeps the moment of each keyed event as text in the preference store and answers from it whether
 * the event may run again. OnEventExecute writes through EncodeTime; reads go through StoredTime
 * and DecodeTime, which give an empty optional for a missing or malformed value, so both cases are
 * treated alike. One rule compares elapsed ticks, the other compares calendar days worked out by
 * DayOf. Asking a rule stores nothing, so the caller has to call OnEventExecute once the event has
 * run.
 */
#include "game/data/TimeFromEventHelper.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

namespace game {

namespace {

constexpr std::int64_t kTicksPerDay = 864'000'000'000;
constexpr std::int64_t kTicksPerHour = 36'000'000'000;

// Days from 1970-01-01 to the given proleptic Gregorian date (H. Hinnant's days_from_civil), valid for
// every year the stored format holds.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years run from 1 March here, which puts the leap day last; January and February therefore
    // count to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Month lengths from March on follow (153 * m + 2) / 5: 1 March gives day 0 and 1 January
    // gives day 306.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The year of a day counted from 1970-01-01 (the inverse of DaysFromCivil, year only).
std::int64_t YearOfDay(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399; undivided by this correction it would give 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
    return yearOfEra + era * 400 + (shiftedMonth >= 10 ? 1 : 0);
}

struct CalendarDay {
    std::int64_t year;
    std::int64_t dayOfYear;  // from 1
    std::int64_t daysInYear;
};

CalendarDay DayOf(engine::UtcTime time) {
    const std::int64_t ticks = engine::Clock::ToTicks(time);
    // Floor division, so a moment before midnight belongs to the day before.
    const std::int64_t daysSinceYearOne = ticks >= 0 ? ticks / kTicksPerDay : (ticks + 1) / kTicksPerDay - 1;
    // Ticks count from year 1 but YearOfDay counts from 1970, so the day number is shifted by
    // -719162.
    const std::int64_t days = daysSinceYearOne + DaysFromCivil(1, 1, 1);
    const std::int64_t year = YearOfDay(days);
    const std::int64_t firstDay = DaysFromCivil(year, 1, 1);
    return {year, days - firstDay + 1, DaysFromCivil(year + 1, 1, 1) - firstDay};
}

}  // namespace

engine::UtcTime TimeFromEventHelper::Now() { return engine::Clock::UtcNow(); }

std::string TimeFromEventHelper::EncodeTime(engine::UtcTime time) {
    // Clamping comes before the OR: MAX_TICKS is below 2^62, so the ticks cannot spill into the
    // kind bits.
    const std::int64_t ticks = std::clamp<std::int64_t>(engine::Clock::ToTicks(time), 0, MAX_TICKS);
    return std::to_string(ticks | UTC_KIND_BIT);
}

std::optional<engine::UtcTime> TimeFromEventHelper::DecodeTime(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars reports empty text and numbers beyond 64 bits as errors; text left over after the
    // digits shows as at != end.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Bit 63 set (a negative number) is the local-time kind, which this game never writes.
    if (error != std::errc() || at != end || value < 0) return std::nullopt;
    const std::int64_t ticks = value & (UTC_KIND_BIT - 1);
    if (ticks > MAX_TICKS) return std::nullopt;
    return engine::Clock::FromTicks(ticks);
}

std::optional<engine::UtcTime> TimeFromEventHelper::StoredTime(std::string_view key) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // Checked first so that an event never stored is not logged as a bad value.
    if (!store.HasKey(key)) return std::nullopt;
    const std::string text = store.GetString(key);
    std::optional<engine::UtcTime> time = DecodeTime(text);
    if (!time) {
        engine::Log::Error("[TimeFromEventHelper]>>" + std::string(key) + ">>not a stored time: \"" + text +
                           "\", counted as never stored");
    }
    return time;
}

void TimeFromEventHelper::OnEventExecute(std::string_view key) {
    engine::PreferenceStore::Current().SetString(key, EncodeTime(Now()));
}

engine::UtcTime TimeFromEventHelper::GetDateTimeExecuteEvent(std::string_view key) {
    return StoredTime(key).value_or(Now());
}

engine::TickDuration TimeFromEventHelper::TimeFromEvent(std::string_view key) {
    const std::optional<engine::UtcTime> last = StoredTime(key);
    return last ? Now() - *last : engine::TickDuration::zero();
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours) {
    const std::optional<engine::UtcTime> last = StoredTime(key);
    if (!last) return true;
    const std::int64_t elapsed = (Now() - *last).count();
    // A span of exactly zero (stored this very tick) counts as met, whatever the waiting hours.
    if (elapsed == 0) return true;
    // For 2 waiting hours, 72,000,000,000 ticks is the first span that passes. A negative span
    // fails for any waiting time of zero or more.
    return static_cast<double>(elapsed) / static_cast<double>(kTicksPerHour) >= waitingHours;
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key, const std::function<void()>& onSkip) {
    const std::optional<engine::UtcTime> stored = StoredTime(key);
    if (!stored) return true;
    const CalendarDay last = DayOf(*stored);
    const CalendarDay now = DayOf(Now());
    if (now.year > last.year) {
        const bool lastWasNewYearsEve = last.dayOfYear == last.daysInYear;
        // Stored on 30 December and asked on 1 January, the skip is reported; from 31 December to
        // 1 January it is not.
        if ((!lastWasNewYearsEve || now.dayOfYear != 1) && onSkip) onSkip();
        return true;
    }
    if (now.year != last.year) return false;
    const std::int64_t days = now.dayOfYear - last.dayOfYear;
    if (days == 1) return true;
    if (days < 1) return false;
    // Reached from two days' difference on: day 10 to day 12 reports a skip. Nothing is stored
    // here, so asking again before OnEventExecute reports it again.
    if (onSkip) onSkip();
    return true;
}

}  // namespace game
