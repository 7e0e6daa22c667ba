#pragma once
// Base64url without padding (RFC 4648 section 5, as JWS and JWK use it).
//
// Decoding is strict, so that one token has exactly one spelling: only A-Z a-z 0-9 '-' '_' are
// accepted (no padding, whitespace or standard-alphabet '+' '/'), a length of 1 modulo 4 is refused,
// and the unused low bits of the last character must be zero.
#include <optional>
#include <string>
#include <string_view>

namespace server::auth {

std::string Base64UrlEncode(std::string_view bytes);

// The decoded bytes, or nothing when `text` is not canonical base64url.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace server::auth
