#pragma once
// The device's UTC clock, behind an interface so that tests can set the time. The game reads the time only
// through Clock::Current(); nothing here knows about time zones, everything is UTC.
//
// Times are kept at tick resolution: one tick is 100 ns, the unit the game stores (the .NET DateTime
// convention: ticks counted from 0001-01-01 00:00:00 UTC on the proleptic Gregorian calendar, no leap
// seconds). Clock::ToTicks/FromTicks convert between that count and a time point.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ratio>

namespace engine {

// 100 ns. Any standard duration of whole microseconds or more converts to it exactly and implicitly.
using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A UTC moment on the system clock's epoch (1970-01-01 00:00:00 UTC) at tick resolution. Covers the whole
// range of the stored tick count (years 1 to 9999) without overflow.
using UtcTime = std::chrono::time_point<std::chrono::system_clock, TickDuration>;

class IClock {
public:
    virtual ~IClock() = default;
    virtual UtcTime UtcNow() const = 0;
};

// The operating system's wall clock: moves when the user changes the device time.
class SystemClock final : public IClock {
public:
    UtcTime UtcNow() const override;
};

// A clock that stands still until told otherwise; for tests. Readable from any thread.
class ManualClock final : public IClock {
public:
    explicit ManualClock(UtcTime start);

    UtcTime UtcNow() const override;
    void Set(UtcTime time);
    // A negative step moves the clock back, as a user changing the device time would.
    void Advance(TickDuration step);

private:
    std::atomic<std::int64_t> mTicksSinceUnixEpoch;
};

class Clock {
public:
    // Ticks from 0001-01-01 to 1970-01-01, both at 00:00:00 UTC.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // The clock the game reads: the system clock unless SetCurrent installed another.
    static IClock& Current();
    // Installs `clock` (not owned; it must outlive its use) or, with nullptr, the system clock again.
    // Returns what was installed before (nullptr for the system clock), so a test can put it back.
    static IClock* SetCurrent(IClock* clock);

    static UtcTime UtcNow() { return Current().UtcNow(); }
    static std::int64_t UtcNowTicks() { return ToTicks(UtcNow()); }

    static constexpr std::int64_t ToTicks(UtcTime time) { return time.time_since_epoch().count() + kUnixEpochTicks; }
    static constexpr UtcTime FromTicks(std::int64_t ticks) { return UtcTime(TickDuration(ticks - kUnixEpochTicks)); }
};

}  // namespace engine
