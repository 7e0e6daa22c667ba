#pragma once
// An IPv4 or IPv6 address, kept as 16 bytes (IPv4 as ::ffff:a.b.c.d) so one comparison serves both.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class IpAddress {
public:
    // Dotted IPv4 or textual IPv6 ("::1", "2001:db8::1", "::ffff:1.2.3.4"); brackets and zone ids
    // are not accepted.
    static std::optional<IpAddress> Parse(std::string_view text);

    bool IsV4() const;
    // Loopback, private (RFC 1918, fc00::/7), link-local, unspecified: addresses that name no
    // country.
    bool IsLocal() const;
    // The canonical text: dotted for IPv4 (also when written IPv4-mapped), RFC 5952 for IPv6.
    std::string Text() const;
    // What one subscriber is given, as text: the whole address for IPv4, the /64 for IPv6 (an ISP hands
    // out at least that much, so a client can step through its addresses to dodge a per-address share).
    std::string SubscriberPrefix() const;
    const std::array<std::uint8_t, 16>& Bytes() const { return mBytes; }

    bool operator==(const IpAddress& other) const { return mBytes == other.mBytes; }

private:
    std::array<std::uint8_t, 16> mBytes{};
};

}  // namespace server
