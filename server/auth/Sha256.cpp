/*
 * Computes a SHA-256 digest with OpenSSL's one-shot call and returns the raw bytes, not hex, or an
 * empty string when the call fails.
 */
#include "server/auth/Sha256.h"

#include <openssl/err.h>
#include <openssl/evp.h>

namespace server::auth {

std::string Sha256(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        ERR_clear_error();
        return {};
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace server::auth
