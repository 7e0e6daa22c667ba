/*
 * Issues signed ID tokens for test accounts and describes itself as an issuer that a verifier can
 * be told to trust. Create obtains the key and is the only way in, since the constructor is
 * private. IssueIdToken chains ClaimsFor and Sign, which can also be called separately to alter
 * claims in between. JwksDocument publishes the public half of the same key, and TrustedIssuerAt
 * repeats the issuer and audience that ClaimsFor writes, so the tokens match on both.
 */
#include "server/auth/DevIdentityProvider.h"

#include <utility>

namespace server::auth {

namespace {
// Compares explicit ASCII ranges, so the result does not depend on the locale and bytes of UTF-8
// letters are refused.
bool IsAccountName(std::string_view name) {
    if (name.empty() || name.size() > DevIdentityProvider::kMaxNameLength) return false;
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}
}  // namespace

Result<DevIdentityProvider> DevIdentityProvider::Create(Clock clock, DevIdentityProviderOptions options) {
    // An empty std::function would otherwise throw only later, when ClaimsFor calls it.
    TV_ASSERT(clock, "give the development identity provider a clock");
    Result<SigningKey> key = options.keyPath.empty()
                                 ? SigningKey::Generate(SigningAlgorithm::RS256)
                                 : SigningKey::LoadOrCreate(options.keyPath, SigningAlgorithm::RS256);
    if (!key) return key.Error();
    // The key path was read above, before the options are moved from.
    return DevIdentityProvider(std::move(key).Value(), std::move(clock), std::move(options));
}

DevIdentityProvider::DevIdentityProvider(SigningKey key, Clock clock, DevIdentityProviderOptions options)
    : mKey(std::move(key)), mClock(std::move(clock)), mOptions(std::move(options)) {}

Result<engine::json::Value> DevIdentityProvider::ClaimsFor(std::string_view accountName) const {
    if (!IsAccountName(accountName)) {
        return AuthError{AuthErrorCategory::Invalid,
                         "a test account name is 1-64 letters, digits, '.', '_' or '-'"};
    }
    // Read once, so that "exp" minus "iat" is exactly the configured lifetime.
    const std::int64_t now = mClock();
    const std::string name(accountName);
    engine::json::Value claims = engine::json::Value::MakeObject();
    claims.Set("iss", mOptions.issuer);
    claims.Set("aud", mOptions.audience);
    claims.Set("sub", "dev-" + name);
    claims.Set("email", name + "@" + kEmailDomain);
    claims.Set("email_verified", true);
    claims.Set("name", name);
    claims.Set("iat", now);
    claims.Set("exp", now + mOptions.lifetimeSeconds);
    return claims;
}

Result<std::string> DevIdentityProvider::IssueIdToken(std::string_view accountName) const {
    Result<engine::json::Value> claims = ClaimsFor(accountName);
    if (!claims) return claims.Error();
    std::string token = Sign(claims.Value());
    // Sign reports failure only as an empty string; here it becomes an error, while direct callers
    // of Sign must test for it themselves.
    if (token.empty()) return AuthError{AuthErrorCategory::Storage, "signing the ID token failed"};
    return token;
}

std::string DevIdentityProvider::Sign(const engine::json::Value& claims) const { return mKey.SignJwt(claims); }

std::string DevIdentityProvider::JwksDocument() const {
    engine::json::Value keys = engine::json::Value::MakeArray();
    // Only the public JWK goes into the document, in an array because a key set may hold several
    // keys.
    keys.Push(mKey.PublicJwk());
    engine::json::Value document = engine::json::Value::MakeObject();
    document.Set("keys", std::move(keys));
    return document.Dump();
}

TrustedIssuer DevIdentityProvider::TrustedIssuerAt(std::string jwksUrl) const {
    return TrustedIssuer{mOptions.issuer, std::move(jwksUrl), {mOptions.audience}};
}

}  // namespace server::auth
