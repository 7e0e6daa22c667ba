/*
 * Converts P-256 signatures between the 64-byte r||s form and DER, in both directions by way of an
 * OpenSSL ECDSA_SIG that holds the two integers. The functions share no state, and an empty string
 * stands for failure, since a successful conversion is never empty.
 */
#include "server/auth/EcdsaSignature.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>

#include <memory>

namespace server::auth {

namespace {
constexpr int kP256CoordinateBytes = 32;

struct EcdsaSigFree {
    void operator()(ECDSA_SIG* sig) const { ECDSA_SIG_free(sig); }
};
using EcdsaSigPtr = std::unique_ptr<ECDSA_SIG, EcdsaSigFree>;
}  // namespace

std::string JoseToDer(std::string_view jose) {
    if (jose.size() != 2 * kP256CoordinateBytes) return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(jose.data());
    EcdsaSigPtr sig(ECDSA_SIG_new());
    BIGNUM* r = BN_bin2bn(bytes, kP256CoordinateBytes, nullptr);
    BIGNUM* s = BN_bin2bn(bytes + kP256CoordinateBytes, kP256CoordinateBytes, nullptr);
    // ECDSA_SIG_set0 takes ownership of r and s only when it succeeds, so this path frees them
    // itself; BN_free accepts null.
    if (!sig || r == nullptr || s == nullptr || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        ERR_clear_error();
        return {};
    }
    const int length = i2d_ECDSA_SIG(sig.get(), nullptr);
    if (length <= 0) return {};
    std::string der(static_cast<std::size_t>(length), '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    // i2d_ECDSA_SIG moves the pointer past what it wrote, hence the separate variable.
    if (i2d_ECDSA_SIG(sig.get(), &out) != length) return {};
    return der;
}

std::string DerToJose(std::string_view der) {
    const auto* in = reinterpret_cast<const unsigned char*>(der.data());
    EcdsaSigPtr sig(d2i_ECDSA_SIG(nullptr, &in, static_cast<long>(der.size())));
    if (!sig) {
        ERR_clear_error();
        return {};
    }
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    ECDSA_SIG_get0(sig.get(), &r, &s);
    std::string jose(2 * kP256CoordinateBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(jose.data());
    // DER drops leading zero bytes, so a 31-byte r gets one back here; more than 32 bytes fails.
    if (BN_bn2binpad(r, out, kP256CoordinateBytes) != kP256CoordinateBytes ||
        BN_bn2binpad(s, out + kP256CoordinateBytes, kP256CoordinateBytes) != kP256CoordinateBytes) {
        return {};
    }
    return jose;
}

}  // namespace server::auth
