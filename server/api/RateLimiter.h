#pragma once
// Per-client token buckets: each client (its address after trusted proxies) may make `burst`
// requests at once and `perSecond` on average; beyond that requests are refused (429) until the
// bucket refills. Buckets live in shards with their own locks so threads rarely contend, and idle
// buckets (full again) are dropped as the shard is swept, bounding memory by the clients active in
// the last few seconds. perSecond <= 0 switches the limit off.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst);

    // True when the request may go ahead; `nowMs` from the server's monotonic clock.
    bool Allow(const std::string& client, std::int64_t nowMs);
    // Seconds until a refused client has a token again (for Retry-After).
    int RetryAfterSeconds() const;

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t updatedMs = 0;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        std::int64_t sweptMs = 0;
    };
    static constexpr std::size_t kShards = 16;

    double mPerSecond;
    double mBurst;
    std::array<Shard, kShards> mShards;
};

}  // namespace server
