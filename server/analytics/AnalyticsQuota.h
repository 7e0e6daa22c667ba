#pragma once
// Events and bytes stored per key (a player id, a client address) over a rolling window, so an
// upload that would take a key past its share is refused before anything is written. Held in
// memory: a restart forgets the window, which only ever lets a client store more, never less.
// Safe to call from any request thread.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

class AnalyticsQuota {
public:
    struct Share {
        std::string key;
        std::int64_t maxEvents = 0;
        std::int64_t maxBytes = 0;
    };

    explicit AnalyticsQuota(std::int64_t windowMs) : mWindowMs(windowMs) {}

    // Charges `events` and `bytes` to every share when each stays within its maximum over the window
    // ending at `nowMs`, and answers -1; otherwise charges nothing and answers the index of the first
    // share that would overflow.
    int Take(const std::vector<Share>& shares, std::int64_t events, std::int64_t bytes, std::int64_t nowMs);

private:
    struct Spend {
        std::int64_t atMs = 0;
        std::int64_t events = 0;
        std::int64_t bytes = 0;
    };
    struct Usage {
        std::deque<Spend> spends;  // oldest first
        std::int64_t events = 0;
        std::int64_t bytes = 0;
    };

    void Expire(Usage& usage, std::int64_t nowMs) const;
    void DropIdleKeys(std::int64_t nowMs);

    const std::int64_t mWindowMs;
    std::mutex mMutex;
    std::unordered_map<std::string, Usage> mUsage;
    std::int64_t mNextSweepMs = 0;
};

}  // namespace server
