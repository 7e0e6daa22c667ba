/*
 * Parses address-block text into a base address and a prefix length, then tests membership by
 * comparing leading bits of the 16-byte form.
 */
#include "server/geo/IpNetwork.h"

namespace server {

std::optional<IpNetwork> IpNetwork::Parse(std::string_view text) {
    const std::size_t slash = text.find('/');
    const std::optional<IpAddress> base = IpAddress::Parse(text.substr(0, slash));
    if (!base) return std::nullopt;
    IpNetwork network;
    network.mBase = *base;
    const int fullBits = base->IsV4() ? 32 : 128;
    int bits = fullBits;
    if (slash != std::string_view::npos) {
        const std::string_view digits = text.substr(slash + 1);
        // Three digits cap the value at 999, so the loop below cannot overflow.
        if (digits.empty() || digits.size() > 3) return std::nullopt;
        bits = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            bits = bits * 10 + (c - '0');
        }
        if (bits > fullBits) return std::nullopt;
    }
    // An IPv4 "/8" becomes 104, since the four IPv4 bytes come last in the 16-byte form.
    network.mPrefixBits = base->IsV4() ? bits + 96 : bits;
    return network;
}

bool IpNetwork::Contains(const IpAddress& address) const {
    const auto& a = address.Bytes();
    const auto& b = mBase.Bytes();
    int bits = mPrefixBits;
    for (int i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
        // With 4 bits left the mask is 0xf0; masking both sides ignores host bits set in the base.
        const std::uint8_t mask = bits >= 8 ? 0xff : static_cast<std::uint8_t>(0xff << (8 - bits));
        if ((a[i] & mask) != (b[i] & mask)) return false;
    }
    return true;
}

}  // namespace server
