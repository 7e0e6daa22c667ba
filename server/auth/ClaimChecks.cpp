/*
 * Reads time and string claims out of parsed JSON and judges them. Each time claim is first
 * reduced to present, numeric and seconds, so that CheckTokenTimes can reject bad types before it
 * compares any value with the clock. String claims report every problem as an empty string and
 * leave it to the caller whether that is an error.
 */
#include "server/auth/ClaimChecks.h"

namespace server::auth {

namespace {
struct TimeClaim {
    bool present = false;
    bool numeric = false;
    std::int64_t seconds = 0;
};

TimeClaim ReadTime(const engine::json::Value& claims, std::string_view name) {
    TimeClaim time;
    const engine::json::Value* value = claims.Find(name);
    if (value == nullptr) return time;
    time.present = true;
    if (!value->IsNumber()) return time;
    // AsInt64 answers its fallback for a real outside the int64 range; two different fallbacks tell
    // that case from a real reading.
    const std::int64_t low = value->AsInt64(0);
    const std::int64_t high = value->AsInt64(1);
    // A value out of range reads as 0 and then 1, so it counts as not numeric; 1700000000 reads
    // the same both times.
    time.numeric = low == high;
    time.seconds = low;
    return time;
}
}  // namespace

Status CheckTokenTimes(const engine::json::Value& claims, std::int64_t now, std::int64_t leewaySeconds) {
    const TimeClaim exp = ReadTime(claims, "exp");
    const TimeClaim iat = ReadTime(claims, "iat");
    const TimeClaim nbf = ReadTime(claims, "nbf");
    // An absent claim also has numeric false, so this one test covers missing and mistyped.
    if (!exp.numeric) return AuthError{AuthErrorCategory::Invalid, "the token has no numeric \"exp\""};
    if (!iat.numeric) return AuthError{AuthErrorCategory::Invalid, "the token has no numeric \"iat\""};
    if (nbf.present && !nbf.numeric) {
        return AuthError{AuthErrorCategory::Invalid, "the token's \"nbf\" is not a number"};
    }
    // No leeway here: a token with exp 1000 is already expired when now is 1000.
    if (now >= exp.seconds) return AuthError{AuthErrorCategory::Expired, "the token has expired"};
    // `now` is a real clock reading, far from the int64 limits, so now + leeway cannot overflow.
    if (iat.seconds > now + leewaySeconds) {
        return AuthError{AuthErrorCategory::NotYetValid, "the token was issued in the future"};
    }
    // With now 1000 and a leeway of 60, a time of 1060 passes and 1061 is refused.
    if (nbf.present && nbf.seconds > now + leewaySeconds) {
        return AuthError{AuthErrorCategory::NotYetValid, "the token is not valid yet"};
    }
    return {};
}

std::string StringClaim(const engine::json::Value& claims, std::string_view name, std::size_t maxBytes) {
    const engine::json::Value* value = claims.Find(name);
    if (value == nullptr || !value->IsString()) return {};
    const std::string_view text = value->AsStringView();
    if (text.empty() || text.size() > maxBytes) return {};
    return std::string(text);
}

}  // namespace server::auth
