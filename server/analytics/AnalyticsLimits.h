#pragma once
// How much analytics one player and one client address may store, and for how long it is kept.
// Uploads are unauthenticated and the player id is the client's word, so the address quota is the
// one a flood cannot step around; the player quota keeps one noisy install from using up the
// share of everyone behind the same carrier address.
#include <cstdint>

namespace server {

struct AnalyticsLimits {
    std::int64_t windowSeconds = 3'600;  // the rolling window both quotas count over
    std::int64_t userEvents = 2'000;
    std::int64_t userBytes = 2'000'000;
    std::int64_t addressEvents = 20'000;
    std::int64_t addressBytes = 20'000'000;
    std::int64_t retentionDays = 90;  // events and crash entries received longer ago are deleted

    static constexpr std::int64_t kMaxWindowSeconds = 86'400;
    static constexpr std::int64_t kMaxEvents = 100'000'000;
    static constexpr std::int64_t kMaxBytes = std::int64_t{1} << 40;
    static constexpr std::int64_t kMaxRetentionDays = 3'650;
};

}  // namespace server
