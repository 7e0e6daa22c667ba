#pragma once
// The house ads the network fills with: a few looks for the game, one picked per ad id, so the
// description an app reads and the picture it downloads always show the same ad.
#include <cstdint>
#include <string>
#include <vector>

#include "adnet/network/AdUnit.h"

namespace adnet {

struct HouseAd {
    const char* title;
    const char* callToAction;
    const char* background;  // "#RRGGBB"
    const char* accent;      // "#RRGGBB": the frame, the cubes and the call-to-action bar
};

// The same ad for the same id on every machine.
const HouseAd& HouseAdFor(const std::string& adId);
// A short chain of doubling cubes from 2, 4 or 8, the game's own picture of a merge: three on a
// banner, five on a full-screen ad.
std::vector<std::int64_t> HouseAdCubes(const std::string& adId, AdUnit unit);

}  // namespace adnet
