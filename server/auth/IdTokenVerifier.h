#pragma once
// Verifies an ID token from a sign-in provider (Google, Apple, or the development provider standing
// in for them) the standard way, in this order:
//   1. the token parses (Jws.h) and its "alg" is RS256 or ES256 ("none", HS256 and the rest: Invalid),
//      and its header names a "kid";
//   2. "iss" is one of the provider's trusted issuers (WrongIssuer);
//   3. the issuer's key with that kid (JwksCache: UnknownKey, KeysUnavailable) verifies the signature
//      under the header's "alg", which must fit the key's type (BadSignature);
//   4. "aud" equals, or as an array contains, one of that issuer's client ids (WrongAudience);
//   5. "exp" is in the future (Expired); "nbf" and "iat" are not later than now + kLeewaySeconds
//      (NotYetValid); "exp" and "iat" must be present;
//   6. "sub" is a non-empty string of at most 255 bytes.
// Claims are only read after the signature verified, so an error about them comes from the issuer.
//
// Configure with AddProvider before the first Verify; Verify is thread-safe after that.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/auth/Clock.h"
#include "server/auth/IdentityProvider.h"
#include "server/auth/Result.h"

namespace server::auth {

class JwksCache;

struct VerifiedIdentity {
    std::string provider;    // the provider id the token was verified for, e.g. "google.com"
    std::string issuer;      // its "iss"
    std::string subject;     // "sub": the account's stable id at the issuer
    std::string email;       // empty when absent
    bool emailVerified = false;
    std::string name;        // empty when absent (Apple sends none)
    std::int64_t expiresAt = 0;
};

class IdTokenVerifier {
public:
    // Clock skew allowed for "nbf" and "iat", in seconds.
    static constexpr std::int64_t kLeewaySeconds = 60;

    // `keys` must outlive the verifier.
    IdTokenVerifier(JwksCache& keys, Clock clock);

    // Adds a provider, or replaces the one with the same id.
    void AddProvider(IdentityProvider provider);
    // Trusts one more issuer for an added provider (the development provider, when switched on).
    void AddIssuer(std::string_view providerId, TrustedIssuer issuer);

    Result<VerifiedIdentity> Verify(std::string_view providerId, std::string_view token) const;

private:
    JwksCache& mKeys;
    Clock mClock;
    std::vector<IdentityProvider> mProviders;
};

}  // namespace server::auth
