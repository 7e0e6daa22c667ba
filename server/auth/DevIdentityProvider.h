#pragma once
// A development identity provider: it issues RS256 ID tokens for named test accounts ("alice", "bob",
// any name of 1-64 letters, digits, '.', '_' or '-') and publishes its public key as a JWKS document,
// so that local play and the tests sign in "with Google" or "with Apple" without a network. Its
// tokens go through IdTokenVerifier like real ones; the verifier trusts this issuer only when the
// server adds TrustedIssuerAt(...) for it, which the server does only with development sign-in on.
//
// An account's token: {"iss", "aud", "sub": "dev-<name>", "email": "<name>@dev-idp.tarvelo.local",
// "email_verified": true, "name": <name>, "iat", "exp"}. The subject depends on the name only, so an
// account keeps its identity across restarts and key changes.
//
// The key is generated at start, or kept in Options::keyPath (0600) when one is given.
// Thread-safe after Create.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/Value.h"
#include "server/auth/Clock.h"
#include "server/auth/IdentityProvider.h"
#include "server/auth/Result.h"
#include "server/auth/SigningKey.h"

namespace server::auth {

struct DevIdentityProviderOptions {
    std::string issuer = "https://dev-idp.tarvelo.local";
    std::string audience = "tarvelo-dev";
    std::string keyPath;                  // empty: a fresh key for this run only
    std::int64_t lifetimeSeconds = 3600;
};

class DevIdentityProvider {
public:
    static constexpr const char* kDefaultIssuer = "https://dev-idp.tarvelo.local";
    static constexpr const char* kDefaultAudience = "tarvelo-dev";
    static constexpr const char* kEmailDomain = "dev-idp.tarvelo.local";
    static constexpr std::size_t kMaxNameLength = 64;

    static Result<DevIdentityProvider> Create(Clock clock,
                                              DevIdentityProviderOptions options = DevIdentityProviderOptions());

    // Invalid for a name outside the allowed characters or length.
    Result<std::string> IssueIdToken(std::string_view accountName) const;
    // The claims IssueIdToken signs, for tests that alter them before Sign.
    Result<engine::json::Value> ClaimsFor(std::string_view accountName) const;
    // Signs any claims with the provider's key: how tests make expired, misdirected or otherwise
    // wrong tokens that are still correctly signed.
    std::string Sign(const engine::json::Value& claims) const;

    // {"keys": [the public JWK]}, compact text: what the server publishes at the provider's JWKS URL.
    std::string JwksDocument() const;
    // This provider as an issuer the verifier may trust, its keys read from `jwksUrl`.
    TrustedIssuer TrustedIssuerAt(std::string jwksUrl) const;

    const std::string& Issuer() const { return mOptions.issuer; }
    const std::string& Audience() const { return mOptions.audience; }
    const SigningKey& Key() const { return mKey; }

private:
    DevIdentityProvider(SigningKey key, Clock clock, DevIdentityProviderOptions options);

    SigningKey mKey;
    Clock mClock;
    DevIdentityProviderOptions mOptions;
};

}  // namespace server::auth
