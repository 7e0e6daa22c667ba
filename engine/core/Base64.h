#pragma once
// Base64 (RFC 4648) in the two spellings Tarvelo uses:
// - standard: alphabet "A-Za-z0-9+/" with '=' padding (section 4), the text form of scrambled save strings;
// - URL-safe: alphabet "A-Za-z0-9-_" without padding (section 5), as signed tokens and keys (JWS, JWK) use it.
// Bytes travel in std::string, any byte value allowed.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Base64 {
public:
    Base64() = delete;

    static std::string Encode(std::string_view bytes);
    // Nothing when the text is not Base64: a length (spaces, tabs and line breaks ignored) that is not a
    // multiple of 4, a character outside the alphabet, or padding anywhere but at the end. Unused low bits of
    // the last character are not checked, so every text the save files ever held still reads.
    static std::optional<std::string> Decode(std::string_view text);

    static std::string EncodeUrl(std::string_view bytes);
    // Strict, so that one token has exactly one spelling: only the URL-safe alphabet (no padding, whitespace
    // or '+' '/'), no length of 1 modulo 4, and the unused low bits of the last character must be zero.
    static std::optional<std::string> DecodeUrl(std::string_view text);
};

}  // namespace engine
