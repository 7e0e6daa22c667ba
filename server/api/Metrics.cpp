/*
 * Keeps request counters per route and prints them as Prometheus text. The constructor fills the
 * route map and nothing adds to it later, so Record and Text can search it from several threads
 * without a lock and touch only atomics. The counters are read one by one, so a scrape during
 * traffic may show a request's count before its time.
 */
#include "server/api/Metrics.h"

#include <cstdio>

namespace server {
namespace {

constexpr const char* kOther = "other";

}  // namespace

Metrics::Metrics(const std::vector<std::string>& routes) {
    // A repeated route name keeps its first entry, as emplace does not replace.
    for (const std::string& route : routes) mRoutes.emplace(route, std::make_unique<RouteCounters>());
    // Record falls back to "other" without checking the lookup, so that entry must exist.
    for (const char* extra : {kOther, "not-found", "method-not-allowed", "rate-limited"}) {
        mRoutes.emplace(extra, std::make_unique<RouteCounters>());
    }
}

void Metrics::Record(const std::string& route, int httpStatus, std::int64_t micros) {
    auto found = mRoutes.find(route);
    if (found == mRoutes.end()) found = mRoutes.find(kOther);
    RouteCounters& counters = *found->second;
    // 204 gives index 1 and 503 gives index 4. A status outside 100 to 599 falls out of range: it
    // is not counted, though its time is still added.
    const int statusClass = httpStatus / 100 - 1;
    if (statusClass >= 0 && statusClass < 5) counters.byClass[statusClass].fetch_add(1, std::memory_order_relaxed);
    counters.micros.fetch_add(micros, std::memory_order_relaxed);
}

std::string Metrics::Text() const {
    std::string text;
    char line[256];
    text += "# TYPE tarvelo_requests_total counter\n";
    for (const auto& [route, counters] : mRoutes) {
        for (int statusClass = 0; statusClass < 5; ++statusClass) {
            const std::int64_t count = counters->byClass[statusClass].load(std::memory_order_relaxed);
            // Zero counts are left out, so a series first appears after its first request.
            if (count == 0) continue;
            std::snprintf(line, sizeof line, "tarvelo_requests_total{route=\"%s\",status=\"%dxx\"} %lld\n",
                          route.c_str(), statusClass + 1, static_cast<long long>(count));
            text += line;
        }
    }
    text += "# TYPE tarvelo_request_seconds_total counter\n";
    for (const auto& [route, counters] : mRoutes) {
        const std::int64_t micros = counters->micros.load(std::memory_order_relaxed);
        if (micros == 0) continue;
        // Stored in microseconds, printed in seconds: 2500 becomes 0.002500.
        std::snprintf(line, sizeof line, "tarvelo_request_seconds_total{route=\"%s\"} %.6f\n", route.c_str(),
                      static_cast<double>(micros) / 1e6);
        text += line;
    }
    // Unlike the route series, these two are printed even at zero.
    std::snprintf(line, sizeof line,
                  "# TYPE tarvelo_rate_limited_total counter\ntarvelo_rate_limited_total %lld\n"
                  "# TYPE tarvelo_requests_in_flight gauge\ntarvelo_requests_in_flight %lld\n",
                  static_cast<long long>(mRateLimited.load()), static_cast<long long>(mInFlight.load()));
    text += line;
    return text;
}

}  // namespace server
