#pragma once
// The three kinds of ad the network serves, and their names on the wire.
#include <optional>
#include <string_view>

namespace adnet {

enum class AdUnit { Banner, Interstitial, RewardedVideo };

// "banner", "interstitial", "rewarded_video".
const char* AdUnitName(AdUnit unit);
std::optional<AdUnit> AdUnitFromName(std::string_view name);

}  // namespace adnet
