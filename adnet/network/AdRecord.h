#pragma once
// One ad request as the ledger keeps it: who asked, for which unit, what the network answered, and
// where the ad was shown (the placement the app names when it shows it; empty until then, since an app
// loads an interstitial or a video before it knows which of its moments will show it).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "adnet/network/AdUnit.h"

namespace adnet {

// Garbled: the answer was cut short on purpose, so the app meets a network that answers garbage.
enum class AdOutcome { Filled, NoFill, LoadFailed, Garbled };

// "filled", "no_fill", "load_failed", "garbled".
const char* AdOutcomeName(AdOutcome outcome);
std::optional<AdOutcome> AdOutcomeFromName(std::string_view name);

struct AdRecord {
    std::string id;
    std::string appKey;
    AdUnit unit = AdUnit::Banner;
    AdOutcome outcome = AdOutcome::NoFill;
    std::string placement;
    std::int64_t requestedMs = 0;  // Unix milliseconds
    bool pictureFails = false;     // the ad's picture answers a failure, as a creative that will not load
};

}  // namespace adnet
