#pragma once
// Request counters for GET /metrics, in the Prometheus text format: requests and time spent per
// route and status class, refusals by the rate limit, requests in flight. The set of routes is
// fixed before the server starts, so counting is lock-free.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace server {

class Metrics {
public:
    explicit Metrics(const std::vector<std::string>& routes);

    // `route` as Router::Dispatch names it; unknown names count under "other".
    void Record(const std::string& route, int httpStatus, std::int64_t micros);
    void CountRateLimited() { mRateLimited.fetch_add(1, std::memory_order_relaxed); }
    void EnterRequest() { mInFlight.fetch_add(1, std::memory_order_relaxed); }
    void LeaveRequest() { mInFlight.fetch_sub(1, std::memory_order_relaxed); }

    std::string Text() const;

private:
    struct RouteCounters {
        std::atomic<std::int64_t> byClass[5] = {};  // 1xx..5xx
        std::atomic<std::int64_t> micros{0};
    };

    std::map<std::string, std::unique_ptr<RouteCounters>> mRoutes;
    std::atomic<std::int64_t> mRateLimited{0};
    std::atomic<std::int64_t> mInFlight{0};
};

}  // namespace server
