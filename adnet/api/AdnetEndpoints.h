#pragma once
// What the ad network answers to each call (docs/adnet-protocol.md): the bodies are read strictly and a
// fault is named in the reply, so an SDK under development learns at once what it sent wrong.
#include <cstddef>
#include <string>
#include <string_view>

#include "adnet/api/AdnetReply.h"

namespace adnet {

class AdNetwork;

class AdnetEndpoints {
public:
    // Bodies larger than this are refused before they are read.
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024;

    explicit AdnetEndpoints(AdNetwork& network) : mNetwork(network) {}

    // POST /v1/ads/request {"app_key", "ad_unit"}
    AdnetReply RequestAd(std::string_view body) const;
    // POST /v1/ads/event {"app_key", "ad_id", "event", "placement"?}
    AdnetReply RecordEvent(std::string_view body) const;
    // GET /v1/creatives/{ad_id}.png: the filled ad's picture.
    AdnetReply CreativeImage(const std::string& adId) const;

private:
    AdNetwork& mNetwork;
};

}  // namespace adnet
