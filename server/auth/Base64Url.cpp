/*
 * Converts between raw bytes and unpadded base64url text. Encoding packs three bytes into 24 bits
 * and cuts them into four 6-bit indexes into the alphabet; decoding shifts the indexes back
 * together and emits a byte whenever eight bits are pending. The decode table is built at compile
 * time from the same alphabet, so the two directions cannot drift apart.
 */
#include "server/auth/Base64Url.h"

#include <array>
#include <cstdint>

namespace server::auth {

namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Real entries run from 0 to 63, so this marker cannot collide with one.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();
}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
    std::string out;
    // Rounds 4n/3 up to the exact length: 1 byte gives 6/3 = 2 characters, 2 bytes give 3, 3 bytes
    // give 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t chunk = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                                    (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
        out.push_back(kAlphabet[(chunk >> 18) & 63]);
        out.push_back(kAlphabet[(chunk >> 12) & 63]);
        out.push_back(kAlphabet[(chunk >> 6) & 63]);
        out.push_back(kAlphabet[chunk & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // Eight bits fill one character and the top two bits of the next, with zeros below: 0xFF
        // becomes indexes 63 and 48, "_w".
        const std::uint32_t chunk = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        out.push_back(kAlphabet[(chunk >> 18) & 63]);
        out.push_back(kAlphabet[(chunk >> 12) & 63]);
    } else if (rest == 2) {
        const std::uint32_t chunk = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                                    (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
        out.push_back(kAlphabet[(chunk >> 18) & 63]);
        out.push_back(kAlphabet[(chunk >> 12) & 63]);
        out.push_back(kAlphabet[(chunk >> 6) & 63]);
    }
    return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    // A lone last character carries 6 bits, less than a byte; without this test "A" would pass the
    // leftover check below and decode to nothing.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        const std::uint8_t sextet = kDecode[static_cast<unsigned char>(c)];
        if (sextet == kInvalid) return std::nullopt;
        // Bits already written out stay above the pending ones and eventually shift off the top of
        // the unsigned value; the masks below ignore them.
        bits = (bits << 6) | sextet;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    // 2 or 4 bits remain after a partial group; a canonical encoder leaves them zero.
    if ((bits & ((1u << bitCount) - 1)) != 0) return std::nullopt;
    return out;
}

}  // namespace server::auth
