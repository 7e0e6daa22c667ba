#pragma once
// The server's own access tokens: compact JWS, header {"alg", "kid", "typ":"at+jwt"}, claims {"iss",
// "sub" (user id), "provider", "anon", "sid" (when given), "iat", "exp"}. Lifetime one hour by
// default; there is no server-side state, so a token stays valid until it expires (the API checks
// that the account and session still exist where that matters).
//
// RS256 by default: every request verifies a token and sign-ins are rare, and RSA verifies about five
// times faster than ECDSA P-256 (measured here: 20 us against 73 us per signature; signing is the
// other way round, 700 us against 26 us). ES256 is available for smaller tokens.
//
// Keys: Open() keeps the signing key in `<directory>/access-token-key.pem` (generated on first start,
// 0600). Rotation: rename it to access-token-key.previous.pem and restart; a new key signs from then
// on, and tokens of the previous key verify until they expire, after which the previous file can go.
// Several server processes must share the same files.
//
// Verify refuses: malformed tokens, another "typ", an "alg" other than RS256 and ES256 (Invalid), a
// kid of no loaded key (UnknownKey), a signature that does not verify or an "alg" that does not fit
// the key (BadSignature), another "iss" (WrongIssuer), expiry
// (Expired), "iat" in the future beyond 60 s (NotYetValid), and missing or mistyped claims (Invalid).
//
// Thread-safe.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Value.h"
#include "server/auth/Clock.h"
#include "server/auth/Result.h"
#include "server/auth/SigningKey.h"

namespace server::auth {

struct AccessTokenOptions {
    std::string issuer = "tarvelo-server";
    std::int64_t lifetimeSeconds = 3600;
    // Of the key Open() creates; a key file of another kind is refused.
    SigningAlgorithm algorithm = SigningAlgorithm::RS256;
};

struct AccessClaims {
    std::string uid;        // "sub"
    std::string provider;   // as issued, e.g. "anonymous", "google.com", "apple.com"
    bool anonymous = false;
    std::string sessionId;  // "sid"; empty when none was given
    std::int64_t issuedAt = 0;
    std::int64_t expiresAt = 0;
    std::string keyId;      // the header "kid"
};

struct IssuedAccessToken {
    std::string token;
    std::int64_t expiresAt = 0;  // seconds since the epoch
};

class AccessTokens {
public:
    static constexpr const char* kKeyFileName = "access-token-key.pem";
    static constexpr const char* kPreviousKeyFileName = "access-token-key.previous.pem";
    static constexpr const char* kTokenType = "at+jwt";
    static constexpr std::int64_t kLeewaySeconds = 60;
    // Longest accepted user id, provider and session id, in bytes.
    static constexpr std::size_t kMaxClaimBytes = 128;

    // Loads or creates the keys in `directory`, creating the folder (0700) if it is missing.
    static Result<AccessTokens> Open(const std::string& directory, Clock clock,
                                     AccessTokenOptions options = AccessTokenOptions());

    // Signs with `current`; also accepts tokens of the `retired` keys (of either algorithm).
    AccessTokens(SigningKey current, std::vector<SigningKey> retired, Clock clock,
                 AccessTokenOptions options = AccessTokenOptions());

    // Invalid when `uid` is empty or a value is longer than kMaxClaimBytes.
    Result<IssuedAccessToken> Issue(std::string_view uid, std::string_view provider, bool anonymous,
                                    std::string_view sessionId = {}) const;
    Result<AccessClaims> Verify(std::string_view token) const;

    const std::string& CurrentKid() const { return mCurrent.Kid(); }
    std::int64_t LifetimeSeconds() const { return mOptions.lifetimeSeconds; }
    // {"keys": [...]} with the current and retired public keys, for services that verify tokens too.
    engine::json::Value PublicJwks() const;

private:
    SigningKey mCurrent;
    std::vector<SigningKey> mRetired;
    Clock mClock;
    AccessTokenOptions mOptions;
};

}  // namespace server::auth
