#pragma once
// SHA-256 through libcrypto, for the refresh-token hashes and the signing key's thumbprint.
#include <string>
#include <string_view>

namespace server::auth {

// The 32-byte digest of `data`; empty if libcrypto fails.
std::string Sha256(std::string_view data);

}  // namespace server::auth
