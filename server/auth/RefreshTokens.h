#pragma once
// Refresh tokens are opaque: 32 random bytes from the system's CSPRNG, base64url (43 characters).
// The server stores only their SHA-256 (64 lower-case hex digits), so a leaked database holds no
// usable token; looking a token up by its hash and comparing in constant time keeps timing from
// revealing how much of a guess was right.
#include <cstddef>
#include <string>
#include <string_view>

#include "server/auth/Result.h"

namespace server::auth {

class RefreshTokens {
public:
    static constexpr std::size_t kRandomBytes = 32;
    static constexpr std::size_t kTokenLength = 43;
    static constexpr std::size_t kHashLength = 64;

    // Storage when the random source fails.
    static Result<std::string> Generate();
    // SHA-256 of the token's bytes as lower-case hex; empty only if OpenSSL fails.
    static std::string Hash(std::string_view token);
    // Whether `token` hashes to `storedHash`, compared in constant time.
    static bool Matches(std::string_view token, std::string_view storedHash);
    // Constant time in the length of the inputs; false when the lengths differ.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace server::auth
