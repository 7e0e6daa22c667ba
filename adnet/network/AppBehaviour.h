#pragma once
// How the network treats one app key: how often it fills, how long it keeps the app waiting, how often a
// load or a show fails (each for all units, or set apart for one), and in which order a rewarded video's
// reward and closed reports come. Every path an app must survive can be set up here; a person or a test
// picks it per app key in the settings file.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "adnet/network/AdUnit.h"

namespace engine::json {
class Value;
}

namespace adnet {

// The order the app is told to report a rewarded video's end in. Real networks do both: the reward can
// arrive after the video was closed, and an app that only looks for it before the close loses it.
enum class RewardOrder { RewardThenClosed, ClosedThenReward };

// "reward_then_closed", "closed_then_reward".
const char* RewardOrderName(RewardOrder order);

// What one ad unit's requests meet.
struct UnitBehaviour {
    static constexpr int kMostLatencyMs = 30'000;

    double fillRate = 1.0;         // 0..1: the chance that a request that loads gets an ad
    int latencyMs = 0;             // 0..kMostLatencyMs: how long each ad request is held before its answer
    double loadFailureRate = 0.0;  // 0..1: the chance that a request fails to load, before fill is drawn
    double showFailureRate = 0.0;  // 0..1: the chance that a filled ad is marked to fail when shown
    double garbageRate = 0.0;      // 0..1: the chance that the answer is cut short, not JSON; drawn first
    double pictureFailureRate = 0.0;  // 0..1: the chance that a filled ad's picture fails to load
};

struct AppBehaviour {
    std::string appKey;
    std::string name;  // for the operator's eyes only
    // Indexed by AdUnit.
    std::array<UnitBehaviour, 3> units{};
    RewardOrder rewardOrder = RewardOrder::RewardThenClosed;
    int closeAfterSeconds = 5;  // 0..60: when a full-screen ad's close button appears
    int videoSeconds = 15;      // 1..120: how long a rewarded video plays before its reward

    UnitBehaviour& Unit(AdUnit unit) { return units[static_cast<std::size_t>(unit)]; }
    const UnitBehaviour& Unit(AdUnit unit) const { return units[static_cast<std::size_t>(unit)]; }

    // Reads one entry of the settings' "apps" list: "app_key" is required, the rest default as above.
    // The unit fields at the entry's top level apply to every unit; "units" sets them apart for one:
    // {"fill_rate": 1, "units": {"rewarded_video": {"fill_rate": 0}}}. On a fault answers nothing and
    // says in `error` which field is wrong and what it takes.
    static std::optional<AppBehaviour> FromJson(const engine::json::Value& entry, std::string& error);
};

}  // namespace adnet
