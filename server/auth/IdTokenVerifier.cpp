/*
 * Turns a provider's ID token into a VerifiedIdentity, or into the error of the first check that
 * fails. Verify goes from the provider to its matching issuer, and that issuer's configuration
 * then decides both where the key comes from and which audiences are accepted. AddProvider and
 * AddIssuer change the provider list without a lock, and Verify keeps pointers into it, so
 * configuration has to be finished before calls run concurrently.
 */
#include "server/auth/IdTokenVerifier.h"

#include <utility>

#include "server/auth/ClaimChecks.h"
#include "server/auth/Jws.h"
#include "server/auth/JwksCache.h"

namespace server::auth {

namespace {
// Google's "sub" is up to 255 ASCII characters; Apple's is shorter.
constexpr std::size_t kMaxSubjectBytes = 255;
constexpr std::size_t kMaxKidBytes = 256;
// A longer email or name is treated as absent and does not fail the sign-in, unlike an unusable
// subject.
constexpr std::size_t kMaxProfileBytes = 512;

AuthError Invalid(std::string reason) { return AuthError{AuthErrorCategory::Invalid, std::move(reason)}; }

// One match is enough: with "app" accepted, both "app" and ["other", "app"] pass. Array elements
// that are not strings are skipped, and an empty accepted list matches nothing.
bool AudienceMatches(const engine::json::Value* aud, const std::vector<std::string>& accepted) {
    if (aud == nullptr) return false;
    auto accepts = [&accepted](const engine::json::Value& value) {
        if (!value.IsString()) return false;
        for (const std::string& clientId : accepted) {
            if (value.AsStringView() == clientId) return true;
        }
        return false;
    };
    if (aud->IsString()) return accepts(*aud);
    if (aud->IsArray()) {
        for (const engine::json::Value& element : aud->Elements()) {
            if (accepts(element)) return true;
        }
    }
    return false;
}

// Apple writes "email_verified" as the string "true".
bool EmailVerified(const engine::json::Value& claims) {
    const engine::json::Value* value = claims.Find("email_verified");
    if (value == nullptr) return false;
    // The text comparison is exact, so "True" does not count as verified.
    return value->IsBool() ? value->AsBool() : value->AsStringView() == "true";
}
}  // namespace

IdTokenVerifier::IdTokenVerifier(JwksCache& keys, Clock clock) : mKeys(keys), mClock(std::move(clock)) {
    TV_ASSERT(mClock, "give the ID token verifier a clock");
}

// Replacing drops the whole old entry, including issuers that AddIssuer appended to it, so those
// must be added again afterwards.
void IdTokenVerifier::AddProvider(IdentityProvider provider) {
    for (IdentityProvider& existing : mProviders) {
        if (existing.id == provider.id) {
            existing = std::move(provider);
            return;
        }
    }
    mProviders.push_back(std::move(provider));
}

void IdTokenVerifier::AddIssuer(std::string_view providerId, TrustedIssuer issuer) {
    for (IdentityProvider& provider : mProviders) {
        if (provider.id == providerId) {
            provider.issuers.push_back(std::move(issuer));
            return;
        }
    }
    TV_ASSERT(false, "add the provider before trusting more issuers for it");
}

Result<VerifiedIdentity> IdTokenVerifier::Verify(std::string_view providerId, std::string_view token) const {
    const IdentityProvider* provider = nullptr;
    for (const IdentityProvider& candidate : mProviders) {
        if (candidate.id == providerId) provider = &candidate;
    }
    if (provider == nullptr) return Invalid("sign-in with \"" + std::string(providerId) + "\" is not configured");

    Result<Jws> parsed = ParseJws(token);
    if (!parsed) return parsed.Error();
    const Jws& jws = parsed.Value();
    if (jws.alg == "none") return Invalid("unsigned tokens (\"alg\":\"none\") are not accepted");
    // An allow-list: the name comes from the token itself, and the key's Verify below receives it.
    if (jws.alg != "RS256" && jws.alg != "ES256") return Invalid("the algorithm \"" + jws.alg + "\" is not accepted");
    if (jws.kid.empty() || jws.kid.size() > kMaxKidBytes) return Invalid("the token header has no usable \"kid\"");

    // The issuer has to be read before the signature is checked, because it selects the key. It is
    // only compared with configured values, so a token cannot bring its own key URL.
    const engine::json::Value* iss = jws.claims.Find("iss");
    const TrustedIssuer* issuer = nullptr;
    if (iss != nullptr && iss->IsString()) {
        for (const TrustedIssuer& candidate : provider->issuers) {
            // The match is exact, so a trailing slash or another scheme makes a different issuer.
            if (candidate.issuer == iss->AsStringView()) issuer = &candidate;
        }
    }
    if (issuer == nullptr) {
        return AuthError{AuthErrorCategory::WrongIssuer, "the token's issuer is not trusted for " + provider->id};
    }

    Result<Jwk> key = mKeys.Find(issuer->jwksUrl, jws.kid);
    if (!key) return key.Error();
    const Status signature = key->Verify(jws.alg, jws.signingInput, jws.signature);
    if (!signature) return signature.Error();

    // Uses the client ids of the matched issuer, not those of the provider's other issuers.
    if (!AudienceMatches(jws.claims.Find("aud"), issuer->audiences)) {
        return AuthError{AuthErrorCategory::WrongAudience, "the token was issued to another client"};
    }
    const Status times = CheckTokenTimes(jws.claims, mClock(), kLeewaySeconds);
    if (!times) return times.Error();
    std::string subject = StringClaim(jws.claims, "sub", kMaxSubjectBytes);
    // StringClaim answers empty for a missing, mistyped or overlong value as well, and without a
    // subject there is no account to identify.
    if (subject.empty()) return Invalid("the token has no usable \"sub\"");

    VerifiedIdentity identity;
    identity.provider = provider->id;
    identity.issuer = issuer->issuer;
    identity.subject = std::move(subject);
    identity.email = StringClaim(jws.claims, "email", kMaxProfileBytes);
    // The flag is tied to the email that was kept: if a 600-byte email is dropped, the result is
    // false even when the token says verified.
    identity.emailVerified = !identity.email.empty() && EmailVerified(jws.claims);
    identity.name = StringClaim(jws.claims, "name", kMaxProfileBytes);
    // Find cannot return null here, since CheckTokenTimes has already refused a token without a
    // numeric "exp".
    identity.expiresAt = jws.claims.Find("exp")->AsInt64();
    return identity;
}

}  // namespace server::auth
