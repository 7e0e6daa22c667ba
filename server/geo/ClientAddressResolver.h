#pragma once
// Who the client is. The TCP peer is the client unless it is one of the configured trusted proxies;
// only then is X-Forwarded-For read, from the right, skipping further trusted proxies, and the first
// address that is not one is the client. A header from anyone else is ignored, so a client cannot
// choose its own address (for the rate limit or the country) by sending one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/base/Result.h"
#include "server/geo/IpAddress.h"
#include "server/geo/IpNetwork.h"

namespace server {

class ClientAddressResolver {
public:
    // Each entry an address or a CIDR block; InvalidArgument names the first that does not parse.
    static Result<ClientAddressResolver> Create(const std::vector<std::string>& trustedProxies);

    // `forwardedFor`: the X-Forwarded-For values joined by commas (empty when absent). nullopt when
    // the peer address itself does not parse.
    std::optional<IpAddress> Resolve(std::string_view peer, std::string_view forwardedFor) const;

    bool IsTrusted(const IpAddress& address) const;

private:
    std::vector<IpNetwork> mTrusted;
};

}  // namespace server
