#pragma once
// One public signing key given as a JWK (RFC 7517): RSA ("kty":"RSA", "n", "e"; 2048 to 8192 bits)
// or EC P-256 ("kty":"EC", "crv":"P-256", "x", "y"; the point must lie on the curve). It verifies
// RS256 (RSASSA-PKCS1-v1_5 with SHA-256) and ES256 (ECDSA P-256 with SHA-256, the signature in JOSE
// form: r and s as 32 big-endian bytes each).
//
// A key that is not fit for signatures ("use" other than "sig") or that names an "alg" of its own
// is used for that algorithm only. Copies share the underlying key; Verify may run on several
// threads at once.
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/Value.h"
#include "server/auth/Result.h"

namespace server::auth {

enum class KeyType { Rsa, Ec };

class Jwk {
public:
    // Invalid when the JWK is malformed, of another type or curve, too weak, too large, or not fit
    // for signing.
    static Result<Jwk> FromJson(const engine::json::Value& jwk);

    KeyType Type() const { return mType; }
    // "kid"; empty when the JWK has none.
    const std::string& Kid() const { return mKid; }
    // The JWK's own "alg"; empty when it has none.
    const std::string& Alg() const { return mAlg; }

    // Whether `signature` over `signingInput` verifies under `alg` ("RS256" or "ES256") with this key.
    // An algorithm that does not fit the key's type (or its "alg"), or a signature that does not
    // verify, is BadSignature; an algorithm other than RS256 and ES256 is Invalid.
    Status Verify(std::string_view alg, std::string_view signingInput, std::string_view signature) const;

private:
    class Impl;

    Jwk(std::shared_ptr<const Impl> impl, KeyType type, std::string kid, std::string alg);

    std::shared_ptr<const Impl> mImpl;
    KeyType mType = KeyType::Rsa;
    std::string mKid;
    std::string mAlg;
};

}  // namespace server::auth
