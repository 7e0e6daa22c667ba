/*
 * Converts bytes to Base64 text and back by packing three bytes into a 24-bit group and cutting it
 * into four 6-bit values. Decode strips whitespace first, then checks length and characters as it
 * goes, so a bad text yields nothing rather than partial bytes.
 */
#include "game/data/Base64.h"

#include <cstddef>

namespace game {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Base64::Encode(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // A missing second byte counts as zero bits. The single byte 77 becomes "TQ==", while 77,
        // 97 becomes "TWE=".
        const std::uint32_t second = rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0;
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | second;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) compact += c;
    }
    if (compact.size() % 4 != 0) return std::nullopt;
    // At most two '=' count as padding; a third stays in the data, where SextetOf refuses it.
    std::size_t padding = 0;
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') ++padding;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(compact.size() / 4 * 3);
    std::uint32_t group = 0;
    const std::size_t dataLength = compact.size() - padding;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        // Padding feeds in zero bits so that the last group still completes.
        const int sextet = i < dataLength ? SextetOf(compact[i]) : 0;
        if (sextet < 0) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(sextet);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // Cuts the bytes that came from padding: "TQ==" first decodes to 77, 0, 0 and keeps only 77.
    // Empty text gives an empty vector, not a failure.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace game
