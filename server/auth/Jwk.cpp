/*
 * Turns a JSON Web Key into an OpenSSL public key and checks RS256 and ES256 signatures with it.
 * FromJson screens the members and picks the RSA or EC builder by "kty"; both builders finish in
 * KeyFromParams, where OpenSSL validates the key. The raw EVP_PKEY then passes to an immutable
 * Impl, which frees it when its last owner goes. Verify matches the algorithm to the key before
 * any cryptography, and converts an ES256 signature to DER because OpenSSL expects that form.
 */
#include "server/auth/Jwk.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <optional>
#include <utility>

#include "engine/core/Base64.h"

namespace server::auth {

namespace {
// Below 2048 bits RSA is no longer considered safe; above 8192 a key only costs verification time.
constexpr int kMinRsaBits = 2048;
constexpr int kMaxRsaBits = 8192;
constexpr std::size_t kP256CoordinateBytes = 32;

// These deleters let unique_ptr hold the OpenSSL handles, so that the many early returns below
// release them.
struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct ParamBuildFree {
    void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct EcdsaSigFree {
    void operator()(ECDSA_SIG* sig) const { ECDSA_SIG_free(sig); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnFree>;

AuthError Invalid(std::string reason) { return AuthError{AuthErrorCategory::Invalid, std::move(reason)}; }
AuthError BadSignature(std::string reason) {
    return AuthError{AuthErrorCategory::BadSignature, std::move(reason)};
}

// A member that must be a non-empty base64url string; nothing when absent, mistyped or malformed.
std::optional<std::string> DecodeMember(const engine::json::Value& jwk, std::string_view name) {
    const engine::json::Value* member = jwk.Find(name);
    if (member == nullptr || !member->IsString() || member->AsStringView().empty()) return std::nullopt;
    return engine::Base64::DecodeUrl(member->AsStringView());
}

BnPtr ToBignum(const std::string& bytes) {
    return BnPtr(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                           nullptr));
}

// Builds a public key from OpenSSL parameters and checks it; null on any failure.
EVP_PKEY* KeyFromParams(const char* keyType, OSSL_PARAM_BLD* bld) {
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld));
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, keyType, nullptr));
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1) return nullptr;
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) return nullptr;
    // Importing the parameters builds the key, and a second context made from that key validates
    // its numbers. The key is still a raw pointer here, so a failed check must free it by hand; on
    // success the caller owns it.
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> check(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!check || EVP_PKEY_public_check(check.get()) != 1) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return key;
}

Result<EVP_PKEY*> RsaKey(const engine::json::Value& jwk) {
    const std::optional<std::string> n = DecodeMember(jwk, "n");
    const std::optional<std::string> e = DecodeMember(jwk, "e");
    if (!n || !e) return Invalid("the RSA key needs base64url \"n\" and \"e\"");
    BnPtr modulus = ToBignum(*n);
    BnPtr exponent = ToBignum(*e);
    if (!modulus || !exponent) return Invalid("the RSA key could not be read");
    // Counts from the highest set bit, so leading zero bytes in "n" add nothing: 256 bytes
    // starting with 0x80 are 2048 bits and pass, while 256 bytes starting with 0x7f are 2047 bits
    // and are refused.
    const int bits = BN_num_bits(modulus.get());
    if (bits < kMinRsaBits || bits > kMaxRsaBits) {
        return Invalid("the RSA key has " + std::to_string(bits) + " bits, outside 2048-8192");
    }
    // The builder keeps pointers to the pushed numbers and reads them only in
    // OSSL_PARAM_BLD_to_param, so modulus and exponent must stay alive until KeyFromParams has
    // run.
    std::unique_ptr<OSSL_PARAM_BLD, ParamBuildFree> bld(OSSL_PARAM_BLD_new());
    if (!bld || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()) != 1) {
        return Invalid("the RSA key could not be read");
    }
    EVP_PKEY* key = KeyFromParams("RSA", bld.get());
    if (key == nullptr) return Invalid("the RSA key is not a valid public key");
    return key;
}

Result<EVP_PKEY*> EcKey(const engine::json::Value& jwk) {
    const engine::json::Value* crv = jwk.Find("crv");
    if (crv == nullptr || crv->AsStringView() != "P-256") return Invalid("the EC key is not on curve P-256");
    const std::optional<std::string> x = DecodeMember(jwk, "x");
    const std::optional<std::string> y = DecodeMember(jwk, "y");
    // The width is exact: a coordinate whose leading zero byte was dropped arrives as 31 bytes and
    // is refused, not padded.
    if (!x || !y || x->size() != kP256CoordinateBytes || y->size() != kP256CoordinateBytes) {
        return Invalid("the EC key needs 32-byte base64url \"x\" and \"y\"");
    }
    // SEC 1 uncompressed point: 0x04, then x, then y.
    std::string point = "\x04" + *x + *y;
    // The finished point is 1 + 32 + 32 = 65 bytes and, like the RSA numbers, must outlive the
    // call to KeyFromParams. OpenSSL knows P-256 as "prime256v1".
    std::unique_ptr<OSSL_PARAM_BLD, ParamBuildFree> bld(OSSL_PARAM_BLD_new());
    if (!bld || OSSL_PARAM_BLD_push_utf8_string(bld.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) != 1 ||
        OSSL_PARAM_BLD_push_octet_string(bld.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) != 1) {
        return Invalid("the EC key could not be read");
    }
    EVP_PKEY* key = KeyFromParams("EC", bld.get());
    if (key == nullptr) return Invalid("the EC key is not a point on P-256");
    return key;
}

// JOSE r||s to the DER SEQUENCE OpenSSL verifies; empty when the signature has the wrong length.
std::string JoseToDer(std::string_view signature) {
    if (signature.size() != 2 * kP256CoordinateBytes) return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(signature.data());
    std::unique_ptr<ECDSA_SIG, EcdsaSigFree> sig(ECDSA_SIG_new());
    BIGNUM* r = BN_bin2bn(bytes, kP256CoordinateBytes, nullptr);
    BIGNUM* s = BN_bin2bn(bytes + kP256CoordinateBytes, kP256CoordinateBytes, nullptr);
    // Until ECDSA_SIG_set0 succeeds, r and s belong to this function; afterwards sig frees them.
    if (!sig || r == nullptr || s == nullptr || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        return {};
    }
    // The first call, without a buffer, only measures: the DER length varies with the leading
    // bytes of r and s.
    const int length = i2d_ECDSA_SIG(sig.get(), nullptr);
    if (length <= 0) return {};
    std::string der(static_cast<std::size_t>(length), '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    if (i2d_ECDSA_SIG(sig.get(), &out) != length) return {};
    return der;
}
}  // namespace

class Jwk::Impl {
public:
    // Takes ownership of the key; copying is deleted because two owners would free it twice.
    explicit Impl(EVP_PKEY* key) : mKey(key) {}
    ~Impl() { EVP_PKEY_free(mKey); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    EVP_PKEY* Key() const { return mKey; }

private:
    EVP_PKEY* mKey;
};

Jwk::Jwk(std::shared_ptr<const Impl> impl, KeyType type, std::string kid, std::string alg)
    : mImpl(std::move(impl)), mType(type), mKid(std::move(kid)), mAlg(std::move(alg)) {}

Result<Jwk> Jwk::FromJson(const engine::json::Value& jwk) {
    if (!jwk.IsObject()) return Invalid("the key is not a JSON object");
    const engine::json::Value* use = jwk.Find("use");
    // "use" is optional, so a key without it passes, while one marked "enc" is refused.
    if (use != nullptr && use->AsStringView() != "sig") return Invalid("the key is not a signing key");
    const engine::json::Value* kid = jwk.Find("kid");
    if (kid != nullptr && !kid->IsString()) return Invalid("the key's \"kid\" is not a string");
    const engine::json::Value* alg = jwk.Find("alg");
    if (alg != nullptr && !alg->IsString()) return Invalid("the key's \"alg\" is not a string");
    const engine::json::Value* kty = jwk.Find("kty");
    const std::string_view type = kty != nullptr ? kty->AsStringView() : std::string_view();

    // A missing "kty" leaves the type empty and so ends in the last branch.
    Result<EVP_PKEY*> key = type == "RSA" ? RsaKey(jwk)
                            : type == "EC" ? EcKey(jwk)
                                           : Result<EVP_PKEY*>(Invalid("the key type is neither RSA nor EC"));
    if (!key) {
        // OpenSSL's error queue belongs to the thread, and an entry left behind could be mistaken
        // for the failure of a later, unrelated call.
        ERR_clear_error();
        return key.Error();
    }
    auto impl = std::make_shared<const Impl>(key.Value());
    return Jwk(std::move(impl), type == "RSA" ? KeyType::Rsa : KeyType::Ec,
               kid != nullptr ? kid->AsString() : std::string(), alg != nullptr ? alg->AsString() : std::string());
}

Status Jwk::Verify(std::string_view alg, std::string_view signingInput, std::string_view signature) const {
    if (alg != "RS256" && alg != "ES256") return Invalid("the algorithm \"" + std::string(alg) + "\" is not accepted");
    const KeyType needed = alg == "RS256" ? KeyType::Rsa : KeyType::Ec;
    // The token's header names the algorithm, but the key has the last word: ES256 is refused for
    // an RSA key, and an RSA key that declares "RS512" refuses RS256 too. A key without "alg"
    // accepts the one algorithm that fits its type.
    if (needed != mType || (!mAlg.empty() && mAlg != alg)) {
        return BadSignature("the algorithm " + std::string(alg) + " does not fit the key");
    }
    // Declared outside the branch because signature becomes a view into it and is read further
    // down.
    std::string der;
    if (mType == KeyType::Ec) {
        der = JoseToDer(signature);
        if (der.empty()) return BadSignature("the ES256 signature is not 64 bytes");
        signature = der;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // Both algorithms hash with SHA-256, and for RSA the default padding, PKCS #1 v1.5, is the one
    // RS256 uses. EVP_DigestVerify returns 0 for a mismatch and may return a negative value for
    // other errors, so only a comparison with 1 counts as verified.
    const bool verified =
        ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, mImpl->Key()) == 1 &&
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size()) == 1;
    if (!verified) {
        ERR_clear_error();
        return BadSignature("the signature does not verify");
    }
    return {};
}

}  // namespace server::auth
