/*
 * Token buckets per client: a request costs one token, and tokens return with time up to the burst
 * size. Clients are spread by hash over shards with their own locks, so different shards do not
 * block each other.
 */
#include "server/api/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace server {
namespace {

constexpr std::int64_t kSweepIntervalMs = 10'000;

}  // namespace

// A burst below 1 would never hold the one token a request costs.
RateLimiter::RateLimiter(double perSecond, double burst) : mPerSecond(perSecond), mBurst(std::max(burst, 1.0)) {}

bool RateLimiter::Allow(const std::string& client, std::int64_t nowMs) {
    // Turns limiting off, and keeps the division below from seeing zero.
    if (mPerSecond <= 0) return true;
    Shard& shard = mShards[std::hash<std::string>{}(client) % kShards];
    std::lock_guard lock(shard.mutex);
    if (nowMs - shard.sweptMs > kSweepIntervalMs) {
        // A bucket that would be full by now carries no state worth keeping.
        const double fullAfterMs = mBurst / mPerSecond * 1000.0;
        // With burst 20 at 5 per second, a bucket untouched for 4000 ms is dropped.
        std::erase_if(shard.buckets, [&](const auto& entry) {
            return static_cast<double>(nowMs - entry.second.updatedMs) >= fullAfterMs;
        });
        shard.sweptMs = nowMs;
    }
    auto [found, created] = shard.buckets.try_emplace(client, Bucket{mBurst, nowMs});
    Bucket& bucket = found->second;
    if (!created) {
        // A clock that steps back counts as no time passed.
        const double elapsedSeconds = static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs)) / 1000.0;
        bucket.tokens = std::min(mBurst, bucket.tokens + elapsedSeconds * mPerSecond);
        bucket.updatedMs = nowMs;
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

int RateLimiter::RetryAfterSeconds() const {
    if (mPerSecond <= 0) return 0;
    // A rate of 0.2 gives 5 seconds; 50 gives the minimum of 1.
    return std::max(1, static_cast<int>(std::ceil(1.0 / mPerSecond)));
}

}  // namespace server
