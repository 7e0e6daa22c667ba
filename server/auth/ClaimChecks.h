#pragma once
// Time and string claim checks shared by the ID token and access token verifiers. Times are
// NumericDate claims: seconds since the Unix epoch, integer or real (a real is truncated).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/Value.h"
#include "server/auth/Result.h"

namespace server::auth {

// "exp" must be present and later than `now` (Expired otherwise). "iat" must be present, and "nbf"
// may be; neither may be later than now + leewaySeconds (NotYetValid). A present time claim that is
// not a number is Invalid.
Status CheckTokenTimes(const engine::json::Value& claims, std::int64_t now, std::int64_t leewaySeconds);

// The claim as a non-empty string of at most `maxBytes`; an empty string when absent, mistyped,
// empty or too long.
std::string StringClaim(const engine::json::Value& claims, std::string_view name, std::size_t maxBytes);

}  // namespace server::auth
