/*
 * Supplies the pieces the auth tests assemble tokens from. Header and a claims object go into
 * SigningInput, whose text is then either signed with a real key by SignWith or joined by Compact
 * to signature bytes the caller chose. HmacSha256 gets its digests from RefreshTokens::Hash, which
 * returns hex text, so HexToBytes sits between the two.
 */
#pragma once
// Small tools for the auth tests: a private temporary folder, hand-made compact tokens, and
// HMAC-SHA256 (built on the library's SHA-256) for the algorithm-confusion attack.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Base64.h"
#include "engine/json/Value.h"
#include "server/auth/RefreshTokens.h"
#include "server/auth/SigningKey.h"

namespace server::auth::test {

class TempDir {
public:
    TempDir() {
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0;; ++attempt) {
            // create_directory returns false when the name already exists, so the loop draws
            // another random name.
            mPath = base / ("tarvelo-auth-" + RefreshTokens::Generate().Value().substr(0, 12));
            if (std::filesystem::create_directory(mPath) || attempt > 10) break;
        }
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing, which matters because
        // an exception leaving a destructor ends the test program.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    // A copy would delete the same folder when destroyed, while the first object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path() const { return mPath.string(); }
    std::string File(std::string_view name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

inline engine::json::Value Header(std::string_view alg, std::string_view kid) {
    engine::json::Value header = engine::json::Value::MakeObject();
    header.Set("alg", alg);
    // An empty kid leaves the member out altogether, which is how a test gets a header without
    // one.
    if (!kid.empty()) header.Set("kid", kid);
    return header;
}

inline std::string SigningInput(const engine::json::Value& header, const engine::json::Value& claims) {
    return engine::Base64::EncodeUrl(header.Dump()) + "." + engine::Base64::EncodeUrl(claims.Dump());
}

// Takes raw signature bytes and encodes them unchecked, so an empty or shortened signature can be
// passed; an empty one leaves the token ending in a dot.
inline std::string Compact(const engine::json::Value& header, const engine::json::Value& claims,
                           std::string_view signature) {
    return SigningInput(header, claims) + "." + engine::Base64::EncodeUrl(signature);
}

// Signs under any header, so a test can lie about "alg" or "kid".
inline std::string SignWith(const SigningKey& key, const engine::json::Value& header,
                            const engine::json::Value& claims) {
    const std::string input = SigningInput(header, claims);
    return input + "." + engine::Base64::EncodeUrl(key.Sign(input));
}

// Reads two digits per byte, so "5bdc" gives 0x5b and 0xdc; an odd last digit is dropped.
inline std::string HexToBytes(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// RFC 2104 with SHA-256 (64-byte blocks).
inline std::string HmacSha256(std::string key, std::string_view message) {
    if (key.size() > 64) key = HexToBytes(RefreshTokens::Hash(key));
    // Zeros fill the block: a 4-byte key gets 60 of them, a hashed long key 32.
    key.resize(64, '\0');
    std::string inner(64, '\0');
    std::string outer(64, '\0');
    for (std::size_t i = 0; i < 64; ++i) {
        inner[i] = static_cast<char>(key[i] ^ 0x36);
        outer[i] = static_cast<char>(key[i] ^ 0x5c);
    }
    // The outer hash must run over the 32 raw bytes of the inner digest, not over its 64 hex
    // characters.
    const std::string innerHash = HexToBytes(RefreshTokens::Hash(inner + std::string(message)));
    return HexToBytes(RefreshTokens::Hash(outer + innerHash));
}

}  // namespace server::auth::test
