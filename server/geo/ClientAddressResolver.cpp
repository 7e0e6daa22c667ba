#include "server/geo/ClientAddressResolver.h"

namespace server {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

Result<ClientAddressResolver> ClientAddressResolver::Create(const std::vector<std::string>& trustedProxies) {
    ClientAddressResolver resolver;
    for (const std::string& entry : trustedProxies) {
        std::optional<IpNetwork> network = IpNetwork::Parse(Trim(entry));
        if (!network) return Status(StatusCode::InvalidArgument, "not an address or CIDR block: " + entry);
        resolver.mTrusted.push_back(*network);
    }
    return resolver;
}

bool ClientAddressResolver::IsTrusted(const IpAddress& address) const {
    for (const IpNetwork& network : mTrusted) {
        if (network.Contains(address)) return true;
    }
    return false;
}

std::optional<IpAddress> ClientAddressResolver::Resolve(std::string_view peer, std::string_view forwardedFor) const {
    std::optional<IpAddress> client = IpAddress::Parse(peer);
    if (!client || !IsTrusted(*client)) return client;
    // Right to left: the rightmost entry was added by the proxy we trust, each one before it by the
    // hop before that. The first hop we do not trust is the client; entries left of it are the
    // client's own claims.
    std::string_view rest = forwardedFor;
    while (!rest.empty()) {
        const std::size_t comma = rest.rfind(',');
        const std::string_view entry = Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
        std::optional<IpAddress> hop = IpAddress::Parse(entry);
        if (!hop) break;
        client = hop;
        if (!IsTrusted(*hop)) break;
    }
    return client;
}

}  // namespace server
