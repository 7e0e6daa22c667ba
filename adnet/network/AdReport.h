#pragma once
// The report's two kinds of line. Requests are counted per app key and unit (an ad is loaded before
// its placement is known); what happened on screen is counted per app key, placement and unit.
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "adnet/network/AdEvent.h"
#include "adnet/network/AdUnit.h"

namespace adnet {

struct RequestRow {
    std::string appKey;
    AdUnit unit = AdUnit::Banner;
    std::int64_t requests = 0;
    std::int64_t filled = 0;
    std::int64_t noFill = 0;
    std::int64_t loadFailed = 0;
    std::int64_t garbled = 0;
};

struct PlacementRow {
    std::string appKey;
    std::string placement;
    AdUnit unit = AdUnit::Banner;
    // Indexed by AdEvent.
    std::array<std::int64_t, std::size(kAllAdEvents)> events{};

    std::int64_t Count(AdEvent event) const { return events[static_cast<std::size_t>(event)]; }
};

struct AdReport {
    std::vector<RequestRow> requests;      // by app key, then unit
    std::vector<PlacementRow> placements;  // by app key, placement, then unit
};

}  // namespace adnet
