/*
 * Checks the conversion between UTC time points and 100 ns ticks in both directions, then the
 * replaceable process-wide clock. Time is read through Clock's static functions, which follow
 * whatever SetCurrent installed. A test that installs a clock has to remove it again before it
 * ends, since the manual clock lives on its stack and the system clock test requires that nothing
 * is installed.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

using engine::Clock;
using engine::ManualClock;
using engine::TickDuration;
using engine::UtcTime;

namespace {

using namespace std::chrono_literals;

UtcTime FromUnixSeconds(std::int64_t seconds) { return UtcTime(std::chrono::seconds(seconds)); }

TEST(ClockTest, TicksCountHundredNanosecondsFromYearOne) {
    struct Case {
        const char* moment;
        UtcTime time;
        std::int64_t ticks;
    };
    // The Unix epoch is 62,135,596,800 s after year one; times 10,000,000 ticks per second that
    // gives 621,355,968,000,000,000. The rows one tick off a boundary catch rounding, also for
    // times before 1970.
    const Case cases[] = {
        {"0001-01-01T00:00:00Z", FromUnixSeconds(-62'135'596'800), 0},
        {"1970-01-01T00:00:00Z", UtcTime{}, 621'355'968'000'000'000},
        {"2024-01-01T00:00:00Z", FromUnixSeconds(1'704'067'200), 638'396'640'000'000'000},
        {"2024-01-01T00:00:00.0000001Z", FromUnixSeconds(1'704'067'200) + TickDuration(1), 638'396'640'000'000'001},
        {"1969-12-31T23:59:59.9999999Z", UtcTime{} - TickDuration(1), 621'355'967'999'999'999},
        {"9999-12-31T23:59:59.9999999Z", FromUnixSeconds(253'402'300'800) - TickDuration(1), 3'155'378'975'999'999'999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::ToTicks(c.time), c.ticks) << c.moment;
        EXPECT_EQ(Clock::FromTicks(c.ticks), c.time) << c.moment;
    }
}

TEST(ClockTest, ManualClockIsSetAndAdvancedAndInstalled) {
    ManualClock manual(FromUnixSeconds(1'704'067'200));
    // SetCurrent returns the clock installed before, and null means there was none, although
    // Current() still yields the system clock then.
    EXPECT_EQ(Clock::SetCurrent(&manual), nullptr);

    EXPECT_EQ(Clock::UtcNowTicks(), 638'396'640'000'000'000);
    manual.Advance(6h);
    EXPECT_EQ(Clock::UtcNow(), FromUnixSeconds(1'704'067'200 + 6 * 3600));
    manual.Advance(-TickDuration(1));
    EXPECT_EQ(Clock::UtcNowTicks(), 638'396'640'000'000'000 + 6 * 3600 * 10'000'000LL - 1);
    manual.Set(Clock::FromTicks(42));
    EXPECT_EQ(Clock::UtcNowTicks(), 42);

    EXPECT_EQ(Clock::SetCurrent(nullptr), &manual);
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&Clock::Current()), nullptr);
}

TEST(ClockTest, SystemClockFollowsTheWallClock) {
    ASSERT_EQ(Clock::SetCurrent(nullptr), nullptr);
    // Now is expected in whole ticks, so the earlier reading is rounded down too. Otherwise its
    // extra nanoseconds could put it after a reading from the same tick.
    const auto before = std::chrono::floor<TickDuration>(std::chrono::system_clock::now());
    const UtcTime now = Clock::UtcNow();
    const auto after = std::chrono::system_clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace
