/*
 * Parses, classifies and prints addresses in a single 16-byte form. Parse places IPv4 in the last
 * four bytes behind an ff ff marker; the other methods test that marker through IsV4 to choose
 * between IPv4 and IPv6 rules.
 */
#include "server/geo/IpAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace server {

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
    // inet_pton needs a terminated string, so the text is copied. INET6_ADDRSTRLEN counts the
    // terminator, hence a text of exactly that size is refused.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    char buffer[INET6_ADDRSTRLEN];
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    IpAddress address;
    in_addr v4{};
    if (inet_pton(AF_INET, buffer, &v4) == 1) {
        address.mBytes[10] = 0xff;
        address.mBytes[11] = 0xff;
        std::memcpy(address.mBytes.data() + 12, &v4, 4);
        return address;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, buffer, &v6) == 1) {
        std::memcpy(address.mBytes.data(), &v6, 16);
        return address;
    }
    return std::nullopt;
}

bool IpAddress::IsV4() const {
    for (int i = 0; i < 10; ++i) {
        if (mBytes[i] != 0) return false;
    }
    return mBytes[10] == 0xff && mBytes[11] == 0xff;
}

bool IpAddress::IsLocal() const {
    const auto& b = mBytes;
    if (IsV4()) {
        const std::uint8_t a0 = b[12], a1 = b[13];
        // The masks test ranges of the second byte: after 172, 20 & 0xf0 is 16 and matches, while
        // 32 gives 32 and does not; after 100, 64 to 127 match.
        return a0 == 0 || a0 == 10 || a0 == 127 || (a0 == 169 && a1 == 254) || (a0 == 172 && (a1 & 0xf0) == 16) ||
               (a0 == 192 && a1 == 168) || (a0 == 100 && (a1 & 0xc0) == 64);
    }
    bool allZeroButLast = true;
    for (int i = 0; i < 15; ++i) allZeroButLast = allZeroButLast && b[i] == 0;
    if (allZeroButLast && (b[15] == 0 || b[15] == 1)) return true;  // :: and ::1
    if ((b[0] & 0xfe) == 0xfc) return true;                          // unique local fc00::/7
    return b[0] == 0xfe && (b[1] & 0xc0) == 0x80;                    // link-local fe80::/10
}

std::string IpAddress::Text() const {
    char buffer[INET6_ADDRSTRLEN];
    if (IsV4()) {
        inet_ntop(AF_INET, mBytes.data() + 12, buffer, sizeof buffer);
    } else {
        inet_ntop(AF_INET6, mBytes.data(), buffer, sizeof buffer);
    }
    return buffer;
}

std::string IpAddress::SubscriberPrefix() const {
    if (IsV4()) return Text();
    IpAddress network = *this;
    // Clearing bytes 8 to 15 makes addresses sharing their first 64 bits yield the same text.
    std::fill(network.mBytes.begin() + 8, network.mBytes.end(), std::uint8_t{0});
    return network.Text() + "/64";
}

}  // namespace server
