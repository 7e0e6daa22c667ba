/*
 * Converts bytes to Base64 text and back by regrouping 8-bit bytes as 6-bit sextets. Both encoders
 * share EncodeWith and differ in alphabet and padding. Both decoders look characters up in a table
 * built at compile time and feed a SextetReader, but each applies its own checks on length,
 * padding and leftover bits.
 */
#include "engine/core/Base64.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kStandardAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::uint8_t kNotInAlphabet = 0xFF;

using DecodeTable = std::array<std::uint8_t, 256>;

// Sextets stop at 63, so the 0xFF marker cannot collide with one. The cast to unsigned char keeps
// characters above 127 from becoming negative indexes.
constexpr DecodeTable MakeDecodeTable(std::string_view alphabet) {
    DecodeTable table{};
    for (auto& entry : table) entry = kNotInAlphabet;
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr DecodeTable kStandardDecode = MakeDecodeTable(kStandardAlphabet);
constexpr DecodeTable kUrlDecode = MakeDecodeTable(kUrlAlphabet);

std::uint32_t ByteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

std::string EncodeWith(std::string_view bytes, std::string_view alphabet, bool pad) {
    std::string text;
    // Rounds up to whole groups: 4 bytes reserve 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (ByteAt(bytes, i) << 16) | (ByteAt(bytes, i + 1) << 8) | ByteAt(bytes, i + 2);
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += alphabet[(group >> 6) & 63];
        text += alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) return text;
    // The missing bytes count as zero, which leaves the unused low bits of the last character
    // zero. "Ma" is 0x4D6100, giving sextets 19, 22, 4 and the text "TWE=".
    const std::uint32_t group = (ByteAt(bytes, i) << 16) | (rest == 2 ? ByteAt(bytes, i + 1) << 8 : 0);
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    if (rest == 2) text += alphabet[(group >> 6) & 63];
    if (pad) text.append(3 - rest, '=');
    return text;
}

// Gathers sextets into bytes; a byte is complete once 8 bits are in.
class SextetReader {
public:
    explicit SextetReader(std::size_t expectedSextets) { mBytes.reserve(expectedSextets * 3 / 4); }

    // Bits already written out stay in mBits and drift off the top; mBitCount tells how many low
    // bits still matter. For 19, 22, 4: after 22 there are 12 bits, so 0x4D goes out and 4 remain;
    // after 4 there are 10, so 0x61 goes out and 2 remain.
    void Add(std::uint8_t sextet) {
        mBits = (mBits << 6) | sextet;
        mBitCount += 6;
        if (mBitCount >= 8) {
            mBitCount -= 8;
            mBytes.push_back(static_cast<char>((mBits >> mBitCount) & 0xFF));
        }
    }

    // 2 or 4 bits are left over after a partial group; a canonical encoder leaves them zero.
    bool LeftoverBitsAreZero() const { return (mBits & ((1u << mBitCount) - 1)) == 0; }

    // Moves the buffer out, so call it once, last.
    std::string Take() { return std::move(mBytes); }

private:
    std::string mBytes;
    std::uint32_t mBits = 0;
    int mBitCount = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Base64::Encode(std::string_view bytes) { return EncodeWith(bytes, kStandardAlphabet, true); }

std::string Base64::EncodeUrl(std::string_view bytes) { return EncodeWith(bytes, kUrlAlphabet, false); }

std::optional<std::string> Base64::Decode(std::string_view text) {
    SextetReader reader(text.size());
    std::size_t characters = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        if (IsSpace(c)) continue;
        ++characters;
        if (c == '=') {
            if (++padding > 2) return std::nullopt;
            continue;
        }
        const std::uint8_t sextet = kStandardDecode[static_cast<unsigned char>(c)];
        // The padding test rejects data after '=', as in "TQ=A".
        if (sextet == kNotInAlphabet || padding > 0) return std::nullopt;
        reader.Add(sextet);
    }
    // Padding counts towards the length here. Empty text passes and decodes to an empty string,
    // which differs from nullopt.
    if (characters % 4 != 0) return std::nullopt;
    return reader.Take();
}

std::optional<std::string> Base64::DecodeUrl(std::string_view text) {
    // A lone final character carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    SextetReader reader(text.size());
    for (const char c : text) {
        const std::uint8_t sextet = kUrlDecode[static_cast<unsigned char>(c)];
        if (sextet == kNotInAlphabet) return std::nullopt;
        reader.Add(sextet);
    }
    // "QQ" and "QR" both yield the byte 'A', but "QR" leaves 0001 over and is refused.
    if (!reader.LeftoverBitsAreZero()) return std::nullopt;
    return reader.Take();
}

}  // namespace engine
