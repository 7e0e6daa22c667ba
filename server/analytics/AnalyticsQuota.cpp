/*
 * Keeps running totals per key beside a dated queue of spends, so a check compares two sums
 * instead of adding up the window. Take is the entry point and holds the mutex throughout. Expire
 * and DropIdleKeys take no lock themselves and rely on that one.
 */
#include "server/analytics/AnalyticsQuota.h"

namespace server {

void AnalyticsQuota::Expire(Usage& usage, std::int64_t nowMs) const {
    // A spend exactly one window old is already out: with 3,600,000 ms, one made at 0 is gone at
    // 3,600,000.
    while (!usage.spends.empty() && usage.spends.front().atMs <= nowMs - mWindowMs) {
        usage.events -= usage.spends.front().events;
        usage.bytes -= usage.spends.front().bytes;
        usage.spends.pop_front();
    }
}

// Addresses that sent once and went away would otherwise stay in memory for good.
void AnalyticsQuota::DropIdleKeys(std::int64_t nowMs) {
    // The sweep walks the whole map, so it runs at most once per window.
    if (nowMs < mNextSweepMs) return;
    mNextSweepMs = nowMs + mWindowMs;
    for (auto it = mUsage.begin(); it != mUsage.end();) {
        Expire(it->second, nowMs);
        it = it->second.spends.empty() ? mUsage.erase(it) : std::next(it);
    }
}

int AnalyticsQuota::Take(const std::vector<Share>& shares, std::int64_t events, std::int64_t bytes,
                         std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(mMutex);
    DropIdleKeys(nowMs);
    for (std::size_t i = 0; i < shares.size(); ++i) {
        auto found = mUsage.find(shares[i].key);
        std::int64_t usedEvents = 0;
        std::int64_t usedBytes = 0;
        if (found != mUsage.end()) {
            Expire(found->second, nowMs);
            usedEvents = found->second.events;
            usedBytes = found->second.bytes;
        }
        if (usedEvents + events > shares[i].maxEvents || usedBytes + bytes > shares[i].maxBytes) {
            return static_cast<int>(i);
        }
    }
    // Charging waits until every share has passed, so a refusal leaves no partial charge.
    for (const Share& share : shares) {
        Usage& usage = mUsage[share.key];
        usage.spends.push_back({nowMs, events, bytes});
        usage.events += events;
        usage.bytes += bytes;
    }
    return -1;
}

}  // namespace server
