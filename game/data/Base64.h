#pragma once
// Standard Base64 (RFC 4648 section 4: "A-Za-z0-9+/", '=' padding), the text form of scrambled strings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Base64 {
public:
    Base64() = delete;

    static std::string Encode(const std::vector<std::uint8_t>& bytes);
    // Nothing when the text is not Base64: a length (spaces, tabs and line breaks ignored) that is not a
    // multiple of 4, a character outside the alphabet, or padding anywhere but at the end.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace game
