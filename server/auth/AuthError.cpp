/*
 * Maps each error category to its fixed text; the switch has no default, so compilers that check
 * enum switches can report a category added without a name.
 */
#include "server/auth/AuthError.h"

namespace server::auth {

const char* CategoryName(AuthErrorCategory category) {
    switch (category) {
        case AuthErrorCategory::Invalid: return "invalid";
        case AuthErrorCategory::Expired: return "expired";
        case AuthErrorCategory::NotYetValid: return "not-yet-valid";
        case AuthErrorCategory::WrongAudience: return "wrong-audience";
        case AuthErrorCategory::WrongIssuer: return "wrong-issuer";
        case AuthErrorCategory::BadSignature: return "bad-signature";
        case AuthErrorCategory::UnknownKey: return "unknown-key";
        case AuthErrorCategory::KeysUnavailable: return "keys-unavailable";
        case AuthErrorCategory::Storage: return "storage";
    }
    // Reached only by a value outside the enumerators, so the result is never null.
    return "invalid";
}

}  // namespace server::auth
