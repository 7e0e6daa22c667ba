/*
 * Issues and checks the server's own access tokens, which are signed JWTs. Open loads the current
 * signing key, creating it if needed, and a previous key if its file exists. Issue signs with the
 * current key alone, while Verify and PublicJwks also cover the retired one, so tokens signed
 * before a key rotation stay valid until they expire. Issue and Verify must agree on the claim
 * names, the token type, the issuer and the size limit. Failures come back as an AuthError instead
 * of an exception.
 */
#include "server/auth/AccessTokens.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>

#include "server/auth/ClaimChecks.h"
#include "server/auth/Jws.h"

namespace server::auth {

namespace {
AuthError Invalid(std::string reason) { return AuthError{AuthErrorCategory::Invalid, std::move(reason)}; }
}  // namespace

Result<AccessTokens> AccessTokens::Open(const std::string& directory, Clock clock, AccessTokenOptions options) {
    // Mode 0700 keeps the private keys to the owner. A directory that exists already is fine and
    // keeps its mode. mkdir makes just the last path component, so the parent has to exist.
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        return AuthError{AuthErrorCategory::Storage, "cannot create " + directory + ": " + std::strerror(errno)};
    }
    Result<SigningKey> current = SigningKey::LoadOrCreate(directory + "/" + kKeyFileName, options.algorithm);
    if (!current) return current.Error();
    std::vector<SigningKey> retired;
    const std::string previousPath = directory + "/" + kPreviousKeyFileName;
    struct stat info {};
    // No previous key file is the normal case before a rotation. One that exists but loads under
    // neither algorithm fails the whole Open, with the error of the ES256 attempt.
    if (stat(previousPath.c_str(), &info) == 0) {
        // The previous key may be of the other algorithm when the algorithm was changed by rotation.
        Result<SigningKey> previous = SigningKey::Load(previousPath, SigningAlgorithm::RS256);
        if (!previous) previous = SigningKey::Load(previousPath, SigningAlgorithm::ES256);
        if (!previous) return previous.Error();
        retired.push_back(std::move(previous).Value());
    }
    return AccessTokens(std::move(current).Value(), std::move(retired), std::move(clock), std::move(options));
}

AccessTokens::AccessTokens(SigningKey current, std::vector<SigningKey> retired, Clock clock,
                           AccessTokenOptions options)
    : mCurrent(std::move(current)),
      mRetired(std::move(retired)),
      mClock(std::move(clock)),
      mOptions(std::move(options)) {
    // Checks the members, because the parameters have been moved from by now.
    TV_ASSERT(mClock, "give the access tokens a clock");
    TV_ASSERT(mOptions.lifetimeSeconds > 0, "an access token lifetime must be positive");
}

Result<IssuedAccessToken> AccessTokens::Issue(std::string_view uid, std::string_view provider, bool anonymous,
                                              std::string_view sessionId) const {
    // The user id is required; an empty provider is allowed, and an empty session id means the
    // "sid" claim is left out below.
    if (uid.empty() || uid.size() > kMaxClaimBytes || provider.size() > kMaxClaimBytes ||
        sessionId.size() > kMaxClaimBytes) {
        return Invalid("an access token needs a user id, and every value at most 128 bytes");
    }
    // Read once so that "iat", "exp" and the returned expiry agree: at 1000 with a lifetime of
    // 3600, the token and the caller both get 4600.
    const std::int64_t now = mClock();
    engine::json::Value claims = engine::json::Value::MakeObject();
    claims.Set("iss", mOptions.issuer);
    claims.Set("sub", uid);
    claims.Set("provider", provider);
    claims.Set("anon", anonymous);
    if (!sessionId.empty()) claims.Set("sid", sessionId);
    claims.Set("iat", now);
    claims.Set("exp", now + mOptions.lifetimeSeconds);
    std::string token = mCurrent.SignJwt(claims, kTokenType);
    // SignJwt reports failure by an empty string.
    if (token.empty()) return AuthError{AuthErrorCategory::Storage, "signing the access token failed"};
    return IssuedAccessToken{std::move(token), now + mOptions.lifetimeSeconds};
}

// The claims are not looked at until the signature has been verified; the steps before it use the
// header alone, to pick the key and algorithm. Keep new claim checks below the signature.
Result<AccessClaims> AccessTokens::Verify(std::string_view token) const {
    Result<Jws> parsed = ParseJws(token);
    if (!parsed) return parsed.Error();
    const Jws& jws = parsed.Value();
    const engine::json::Value* typ = jws.header.Find("typ");
    // Keeps other kinds of JWT from passing as access tokens. A missing "typ" is refused as well.
    if (typ == nullptr || typ->AsStringView() != kTokenType) return Invalid("the token is not an access token");
    if (jws.alg != "RS256" && jws.alg != "ES256") return Invalid("the algorithm \"" + jws.alg + "\" is not accepted");

    // The key is chosen by the token's key id, the current one first. An id that matches no key
    // gets its own category, UnknownKey, so callers can tell it from a malformed token.
    const SigningKey* key = mCurrent.Kid() == jws.kid ? &mCurrent : nullptr;
    for (const SigningKey& retired : mRetired) {
        if (key == nullptr && retired.Kid() == jws.kid) key = &retired;
    }
    if (key == nullptr) return AuthError{AuthErrorCategory::UnknownKey, "the access token's key is unknown"};
    const Status signature = key->PublicKey().Verify(jws.alg, jws.signingInput, jws.signature);
    if (!signature) return signature.Error();

    const engine::json::Value* iss = jws.claims.Find("iss");
    if (iss == nullptr || iss->AsStringView() != mOptions.issuer) {
        return AuthError{AuthErrorCategory::WrongIssuer, "the access token was issued elsewhere"};
    }
    // Uses the same clock as Issue, with kLeewaySeconds passed as the tolerance.
    const Status times = CheckTokenTimes(jws.claims, mClock(), kLeewaySeconds);
    if (!times) return times.Error();

    AccessClaims claims;
    claims.uid = StringClaim(jws.claims, "sub", kMaxClaimBytes);
    const engine::json::Value* provider = jws.claims.Find("provider");
    const engine::json::Value* anon = jws.claims.Find("anon");
    if (claims.uid.empty() || provider == nullptr || !provider->IsString() || anon == nullptr || !anon->IsBool()) {
        return Invalid("the access token lacks its user claims");
    }
    claims.provider = provider->AsString();
    claims.anonymous = anon->AsBool();
    // Optional, unlike the claims checked above: a token without "sid" still verifies.
    claims.sessionId = StringClaim(jws.claims, "sid", kMaxClaimBytes);
    // "iat" and "exp" must be present by here, since the results of Find are dereferenced
    // directly; that is left to CheckTokenTimes above, so its call has to stay ahead of these
    // lines.
    claims.issuedAt = jws.claims.Find("iat")->AsInt64();
    claims.expiresAt = jws.claims.Find("exp")->AsInt64();
    claims.keyId = jws.kid;
    return claims;
}

// Lists the public halves, current key first. The retired key is included so that whoever checks
// tokens against this document can still verify those signed before a rotation.
engine::json::Value AccessTokens::PublicJwks() const {
    engine::json::Value keys = engine::json::Value::MakeArray();
    keys.Push(mCurrent.PublicJwk());
    for (const SigningKey& retired : mRetired) keys.Push(retired.PublicJwk());
    engine::json::Value document = engine::json::Value::MakeObject();
    document.Set("keys", std::move(keys));
    return document;
}

}  // namespace server::auth
