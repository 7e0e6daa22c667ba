#pragma once
#include <optional>
#include <string_view>

#include "server/geo/IpAddress.h"

namespace server {

// An address block: "10.0.0.0/8", "2001:db8::/32", or one address (a full-length prefix).
class IpNetwork {
public:
    static std::optional<IpNetwork> Parse(std::string_view text);
    bool Contains(const IpAddress& address) const;

private:
    IpAddress mBase;
    int mPrefixBits = 128;  // over the 16-byte form
};

}  // namespace server
