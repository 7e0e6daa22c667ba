/*
 * Builds a fixed-width table row by row: a header, the events in the order the container yields
 * them, their sum, and the two crash totals, which the sum leaves out.
 */
#include "server/analytics/AnalyticsReport.h"

#include <cstdio>

namespace server {

std::string AnalyticsReport::Format(const AnalyticsCounts& counts) {
    std::string text;
    char line[128];
    // Forty columns fit the longest event name AnalyticsService accepts; counts are right-aligned
    // in twelve.
    std::snprintf(line, sizeof line, "%-40s %12s\n", "event", "count");
    text += line;
    std::int64_t total = 0;
    for (const auto& [name, count] : counts.events) {
        // The cast matches %lld on platforms where std::int64_t is a different type from long
        // long.
        std::snprintf(line, sizeof line, "%-40s %12lld\n", name.c_str(), static_cast<long long>(count));
        text += line;
        total += count;
    }
    std::snprintf(line, sizeof line, "%-40s %12lld\n", "(all events)", static_cast<long long>(total));
    text += line;
    std::snprintf(line, sizeof line, "%-40s %12lld\n", "crash log lines", static_cast<long long>(counts.crashLogs));
    text += line;
    std::snprintf(line, sizeof line, "%-40s %12lld\n", "crash exceptions",
                  static_cast<long long>(counts.crashExceptions));
    text += line;
    return text;
}

}  // namespace server
