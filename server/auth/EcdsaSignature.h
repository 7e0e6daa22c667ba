#pragma once
// ES256 signatures in their two spellings: JOSE's fixed 64 bytes, r then s, each 32 bytes big-endian
// (RFC 7518 3.4), which tokens carry; and the DER ECDSA-Sig-Value SEQUENCE that OpenSSL signs and verifies.
#include <string>
#include <string_view>

namespace server::auth {

// Empty when `jose` is not 64 bytes.
std::string JoseToDer(std::string_view jose);

// Empty when `der` does not start with a DER signature, or r or s does not fit 32 bytes.
std::string DerToJose(std::string_view der);

}  // namespace server::auth
