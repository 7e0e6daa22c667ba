#pragma once
// Why a token, key or key file was refused. The category is what the HTTP layer maps to a status and
// an auth error code; the reason is a short sentence for logs and for the error message. Reasons never
// contain the token or any key material.
#include <string>

namespace server::auth {

enum class AuthErrorCategory {
    Invalid,          // malformed token, unsupported or forbidden "alg", missing or mistyped claim
    Expired,          // "exp" is not in the future
    NotYetValid,      // "nbf" or "iat" lies in the future beyond the leeway
    WrongAudience,    // "aud" names none of the accepted client ids
    WrongIssuer,      // "iss" is not an issuer trusted for this provider or server
    BadSignature,     // the signature does not verify, or "alg" does not fit the key's type
    UnknownKey,       // no key with the token's "kid" at the issuer, even after a refetch
    KeysUnavailable,  // the issuer's key set could not be fetched and no usable copy is cached
    Storage,          // a key file could not be read, written or parsed, or randomness failed
};

// Stable lower-case names ("invalid", "expired", ...) for logs and error payloads.
const char* CategoryName(AuthErrorCategory category);

struct AuthError {
    AuthErrorCategory category = AuthErrorCategory::Invalid;
    std::string reason;
};

}  // namespace server::auth
