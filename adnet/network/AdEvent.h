#pragma once
// What an app reports about an ad it was given, and their names on the wire. Each is recorded at most
// once per ad: an ad is shown once, so a second impression or a second reward is the app's fault and is
// refused, never counted twice.
#include <optional>
#include <string_view>

namespace adnet {

enum class AdEvent { Impression, Click, Complete, Reward, Closed, ShowFailed };

inline constexpr AdEvent kAllAdEvents[] = {AdEvent::Impression, AdEvent::Click,  AdEvent::Complete,
                                           AdEvent::Reward,     AdEvent::Closed, AdEvent::ShowFailed};

// "impression", "click", "complete", "reward", "closed", "show_failed".
const char* AdEventName(AdEvent event);
std::optional<AdEvent> AdEventFromName(std::string_view name);

}  // namespace adnet
