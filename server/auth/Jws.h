#pragma once
// A compact JWS (header.payload.signature, RFC 7515) taken apart, nothing verified yet.
//
// ParseJws refuses, as AuthErrorCategory::Invalid: tokens over kMaxTokenBytes, anything but three
// non-empty dot-separated base64url segments, a header or payload that is not a JSON object (nested
// at most kMaxJsonDepth deep), a header without a string "alg", a non-string "kid", and any "crit"
// header (no extension is understood here, and RFC 7515 says to refuse what is not understood).
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/json/Value.h"
#include "server/auth/Result.h"

namespace server::auth {

// Real ID tokens are 1-2 KB; the cap keeps parsing cost and memory per request bounded.
inline constexpr std::size_t kMaxTokenBytes = 16 * 1024;
inline constexpr int kMaxJsonDepth = 8;

struct Jws {
    engine::json::Value header;  // always an object
    engine::json::Value claims;  // the payload; always an object
    std::string alg;             // header "alg", as written
    std::string kid;             // header "kid"; empty when absent
    std::string signingInput;    // the first two segments with their dot, as received: what was signed
    std::string signature;       // decoded signature bytes
};

Result<Jws> ParseJws(std::string_view token);

}  // namespace server::auth
