#pragma once
// When a named event last happened, and whether it may happen again: once a number of hours has passed,
// or once the UTC calendar day has changed. All times come from the device clock in UTC
// (engine::Clock::Current()), so changing the device clock moves every event with it.
//
// The event's key is used unchanged as a preference-store key. Its value is the decimal text of a signed
// 64-bit number: bits 0-61 the ticks (100 ns units) since 0001-01-01 00:00:00 UTC, proleptic Gregorian,
// and bits 62-63 the kind marker 01 (UTC). 2024-01-01 00:00:00 UTC is stored as "5250082658427387904"
// (638396640000000000 ticks + 2^62). That text must keep its meaning across versions of the game.
//
// A stored value that is not such a number (not decimal, negative, or beyond 9999-12-31) counts as
// never stored, with an error line under "[TimeFromEventHelper]": both rules answer true and the next
// OnEventExecute replaces it. A value whose kind bits are 00 (unspecified) is read as UTC.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Clock.h"

namespace game {

class TimeFromEventHelper {
public:
    static constexpr std::int64_t UTC_KIND_BIT = std::int64_t{1} << 62;
    // 9999-12-31 23:59:59.9999999 UTC, the last moment the format holds.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    TimeFromEventHelper() = delete;

    static engine::UtcTime Now();

    // Stores Now() under `key`, replacing any earlier moment.
    static void OnEventExecute(std::string_view key);

    // The stored moment; Now() when the key is missing or its value is not a stored time, so that the
    // span to it is zero.
    static engine::UtcTime GetDateTimeExecuteEvent(std::string_view key);

    // Now() minus the stored moment: negative when the clock is earlier than it, zero when none is stored.
    static engine::TickDuration TimeFromEvent(std::string_view key);

    // True when nothing is stored, when the span is exactly zero, or when at least `waitingHours` hours
    // (with fractions) have passed. With the clock set back it stays false until the clock has passed the
    // stored moment by the waiting hours.
    static bool MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours);

    // True when nothing is stored or the UTC calendar day is later than the stored one's. `onSkip`, when
    // given, hears that at least one whole day passed without the event (a broken daily streak). Across a
    // change of year only the days of year are compared: stored on 31 December, asked on 1 January of any
    // later year, there is no skip. An earlier day or year (clock set back) answers false.
    static bool MeetConditionToExecuteNextEvent(std::string_view key, const std::function<void()>& onSkip = {});

    // The stored text of a moment; moments outside years 1 to 9999 are clamped to that range.
    static std::string EncodeTime(engine::UtcTime time);
    // The moment a stored text holds, or nothing when it is not a stored time.
    static std::optional<engine::UtcTime> DecodeTime(std::string_view text);

private:
    static std::optional<engine::UtcTime> StoredTime(std::string_view key);
};

}  // namespace game
