#pragma once
// A private key this server signs with: RS256 (RSA 2048) for the development identity provider, ES256
// (EC P-256) for the server's own access tokens.
//
// The key id is the key's RFC 7638 thumbprint (base64url SHA-256 of its canonical public JWK), so the
// same key always has the same "kid" and a new key a new one. Key files are PEM PKCS#8, unencrypted,
// readable by the owner only (0600): LoadOrCreate writes a new key to a temporary file in the same
// folder and renames it into place, so a crash never leaves half a key. A file with wider permissions
// is tightened to 0600 and a warning logged.
//
// Copies share the key. Sign may run on several threads at once.
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/Value.h"
#include "server/auth/Jwk.h"
#include "server/auth/Result.h"

namespace server::auth {

enum class SigningAlgorithm { RS256, ES256 };

class SigningKey {
public:
    // A fresh key from the system's random source. RSA generation takes up to a second.
    static Result<SigningKey> Generate(SigningAlgorithm algorithm);
    // A PEM private key (PKCS#8 or traditional) of the given algorithm; encrypted PEM is refused.
    static Result<SigningKey> FromPem(std::string_view pem, SigningAlgorithm algorithm);
    // Reads the key at `path`; when no file is there, generates one and stores it there (0600). The
    // folder must exist. A file holding another kind of key, or unreadable, is a Storage error: the
    // file is left alone.
    static Result<SigningKey> LoadOrCreate(const std::string& path, SigningAlgorithm algorithm);
    // Reads the key at `path`; a missing file is a Storage error too.
    static Result<SigningKey> Load(const std::string& path, SigningAlgorithm algorithm);

    SigningAlgorithm Algorithm() const { return mAlgorithm; }
    // "RS256" or "ES256".
    const char* AlgName() const;
    const std::string& Kid() const { return mKid; }

    // {"kty", "kid", "use":"sig", "alg", then "n","e" or "crv","x","y"}: what a JWKS lists.
    const engine::json::Value& PublicJwk() const { return mPublicJwk; }
    // The same key, for verifying what this key signed.
    const Jwk& PublicKey() const { return mPublicKey; }
    std::string PrivatePem() const;

    // The JOSE signature of `signingInput` (RS256: modulus-sized; ES256: r||s, 64 bytes); empty only if
    // OpenSSL fails.
    std::string Sign(std::string_view signingInput) const;
    // A compact JWS of `claims` with the header {"alg", "kid", "typ": type}; empty only if OpenSSL fails.
    std::string SignJwt(const engine::json::Value& claims, std::string_view type = "JWT") const;

private:
    class Impl;

    // Checks that the key is of `algorithm`'s type and size, then derives its JWK and kid.
    static Result<SigningKey> Make(std::shared_ptr<const Impl> impl, SigningAlgorithm algorithm);

    SigningKey(std::shared_ptr<const Impl> impl, SigningAlgorithm algorithm, std::string kid,
               engine::json::Value publicJwk, Jwk publicKey);

    std::shared_ptr<const Impl> mImpl;
    SigningAlgorithm mAlgorithm = SigningAlgorithm::ES256;
    std::string mKid;
    engine::json::Value mPublicJwk;
    Jwk mPublicKey;
};

}  // namespace server::auth
