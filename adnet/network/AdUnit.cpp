/*
 * Turns ad units into names and back, both through one switch.
 */
#include "adnet/network/AdUnit.h"

namespace adnet {

const char* AdUnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::Banner: return "banner";
        case AdUnit::Interstitial: return "interstitial";
        case AdUnit::RewardedVideo: return "rewarded_video";
    }
    return "banner";
}

std::optional<AdUnit> AdUnitFromName(std::string_view name) {
    // A new unit has to join this list as well to be found by name.
    for (AdUnit unit : {AdUnit::Banner, AdUnit::Interstitial, AdUnit::RewardedVideo}) {
        if (name == AdUnitName(unit)) return unit;
    }
    return std::nullopt;
}

}  // namespace adnet
