#pragma once
// The text `tarvelo-server analytics report` prints: events by count, then the crash-log totals.
#include <string>

#include "server/storage/AnalyticsStore.h"

namespace server {

class AnalyticsReport {
public:
    static std::string Format(const AnalyticsCounts& counts);
};

}  // namespace server
