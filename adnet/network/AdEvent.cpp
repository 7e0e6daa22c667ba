/*
 * Maps ad events to their wire names and back; the way back tries AdEventName on the entries of
 * kAllAdEvents.
 */
#include "adnet/network/AdEvent.h"

namespace adnet {

const char* AdEventName(AdEvent event) {
    switch (event) {
        // The ledger stores these names too, so rows already written stop matching a name that
        // changes.
        case AdEvent::Impression: return "impression";
        case AdEvent::Click: return "click";
        case AdEvent::Complete: return "complete";
        case AdEvent::Reward: return "reward";
        case AdEvent::Closed: return "closed";
        case AdEvent::ShowFailed: return "show_failed";
    }
    return "impression";
}

std::optional<AdEvent> AdEventFromName(std::string_view name) {
    for (AdEvent event : kAllAdEvents) {
        if (name == AdEventName(event)) return event;
    }
    return std::nullopt;
}

}  // namespace adnet
