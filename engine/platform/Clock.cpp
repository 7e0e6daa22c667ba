#include "engine/platform/Clock.h"

namespace engine {

UtcTime SystemClock::UtcNow() const {
    // floor, not a cast: a cast rounds toward zero, which would be wrong for moments before 1970.
    return std::chrono::floor<TickDuration>(std::chrono::system_clock::now());
}

ManualClock::ManualClock(UtcTime start) : mTicksSinceUnixEpoch(start.time_since_epoch().count()) {}

UtcTime ManualClock::UtcNow() const { return UtcTime(TickDuration(mTicksSinceUnixEpoch.load())); }

void ManualClock::Set(UtcTime time) { mTicksSinceUnixEpoch.store(time.time_since_epoch().count()); }

void ManualClock::Advance(TickDuration step) { mTicksSinceUnixEpoch.fetch_add(step.count()); }

namespace {
SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}

// Read from worker threads too (time stamps on requests), hence atomic.
std::atomic<IClock*> sInstalled{nullptr};
}  // namespace

IClock& Clock::Current() {
    IClock* installed = sInstalled.load();
    return installed != nullptr ? *installed : TheSystemClock();
}

IClock* Clock::SetCurrent(IClock* clock) { return sInstalled.exchange(clock); }

}  // namespace engine
