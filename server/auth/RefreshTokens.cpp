/*
 * Makes random tokens, turns a token into the hex digest that is stored, and checks a presented
 * token against such a digest. Matches hashes the token again and compares the two hex strings, so
 * the token itself is not needed in storage.
 */
#include "server/auth/RefreshTokens.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/Base64.h"

namespace server::auth {

Result<std::string> RefreshTokens::Generate() {
    unsigned char bytes[kRandomBytes];
    if (RAND_bytes(bytes, static_cast<int>(kRandomBytes)) != 1) {
        ERR_clear_error();
        return AuthError{AuthErrorCategory::Storage, "the random source failed"};
    }
    // 32 bytes are 256 bits; at 6 bits a character that takes 43 characters without padding.
    return engine::Base64::EncodeUrl(std::string_view(reinterpret_cast<const char*>(bytes), kRandomBytes));
}

std::string RefreshTokens::Hash(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        ERR_clear_error();
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

bool RefreshTokens::Matches(std::string_view token, std::string_view storedHash) {
    const std::string hash = Hash(token);
    // Without the empty check a failed hash would equal an empty storedHash, since two empty
    // strings compare equal.
    return !hash.empty() && ConstantTimeEquals(hash, storedHash);
}

bool RefreshTokens::ConstantTimeEquals(std::string_view a, std::string_view b) {
    // The lengths are not secret: every hash has the same one.
    if (a.size() != b.size()) return false;
    // CRYPTO_memcmp reads all the bytes wherever the first difference lies; its result tells equal
    // from unequal but gives no order.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server::auth
