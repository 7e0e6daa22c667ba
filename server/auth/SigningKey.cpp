/*
 * Creates, loads, stores and uses the private key that signs tokens. Generate and FromPem both end
 * in Make, which checks the key against the algorithm, derives its kid from the public part and
 * builds the public JWK. Load reads a file into FromPem, and LoadOrCreate chooses between Load and
 * generating a key that WriteNewFile puts on disk. Signing goes from SignJwt to Sign, which brings
 * ES256 signatures into JOSE form. The OpenSSL key sits in a shared, const Impl and is freed with
 * its last owner.
 */
#include "server/auth/SigningKey.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"

namespace server::auth {

namespace {
constexpr std::string_view kTag = "[Auth] ";
constexpr int kRsaBits = 2048;
// Width in bytes of a P-256 coordinate and of r and s in a signature: 256 / 8.
constexpr int kP256Bytes = 32;
// A PEM RSA 8192 key is under 7 KB; anything much larger is not a key file.
constexpr std::size_t kMaxKeyFileBytes = 64 * 1024;
constexpr mode_t kOwnerOnly = 0600;

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
// With these deleters a unique_ptr frees the OpenSSL object on early returns too.
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct EcdsaSigFree {
    void operator()(ECDSA_SIG* sig) const { ECDSA_SIG_free(sig); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

AuthError StorageError(std::string reason) { return AuthError{AuthErrorCategory::Storage, std::move(reason)}; }

// Reads errno at the moment of the call, so call it before anything else that may change errno,
// such as close or unlink.
std::string ErrnoText() { return std::strerror(errno); }

// Refuses a passphrase prompt: key files are unencrypted, and an encrypted one must fail, not block.
int NoPassphrase(char*, int, int, void*) { return 0; }

// Big-endian bytes of bn. A positive paddedLength gives exactly that many, with zeros in front; 0
// gives the shortest form. Empty means failure: a number too wide for paddedLength makes
// BN_bn2binpad return -1. Zero in the shortest form is also empty, so callers treat it as a
// failure.
std::string BignumBytes(const BIGNUM* bn, int paddedLength) {
    const int length = paddedLength > 0 ? paddedLength : BN_num_bytes(bn);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    const int written = paddedLength > 0 ? BN_bn2binpad(bn, out, length) : BN_bn2bin(bn, out);
    if (written != length) return {};
    return bytes;
}

// A public component as base64url; empty on failure.
std::string PublicComponent(EVP_PKEY* key, const char* name, int paddedLength) {
    // OpenSSL allocates the number because raw starts as null, and the caller has to free it.
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &raw) != 1) return {};
    std::unique_ptr<BIGNUM, BnFree> bn(raw);
    const std::string bytes = BignumBytes(bn.get(), paddedLength);
    return bytes.empty() ? std::string() : engine::Base64::EncodeUrl(bytes);
}

// Raw digest bytes, which Make encodes as base64url for the kid; empty on failure.
std::string Sha256(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// OpenSSL reports the curve under the name "prime256v1", though JWKs call it "P-256".
bool IsP256(EVP_PKEY* key) {
    char group[64] = {};
    std::size_t length = 0;
    return EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof(group), &length) == 1 &&
           std::string_view(group, length) == "prime256v1";
}

// DER ECDSA-Sig-Value to JOSE r||s; empty on failure.
std::string DerToJose(const std::string& der) {
    const auto* in = reinterpret_cast<const unsigned char*>(der.data());
    // d2i moves the pointer it is given, so it gets a separate variable.
    std::unique_ptr<ECDSA_SIG, EcdsaSigFree> sig(d2i_ECDSA_SIG(nullptr, &in, static_cast<long>(der.size())));
    if (!sig) return {};
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    // r and s still belong to sig: they must not be freed here and are valid only while sig lives.
    ECDSA_SIG_get0(sig.get(), &r, &s);
    // DER drops leading zeros and may add a sign byte, so its numbers vary in length. Padding
    // restores the fixed 32: a 31-byte r gets one zero in front, and the result is 64 bytes long.
    const std::string rBytes = BignumBytes(r, kP256Bytes);
    const std::string sBytes = BignumBytes(s, kP256Bytes);
    if (rBytes.empty() || sBytes.empty()) return {};
    return rBytes + sBytes;
}

// "keys/a.pem" gives "keys", "a.pem" gives "." and "/a.pem" gives "/".
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes `contents` to a private temporary file beside `path`, then links it into place. link (not
// rename) refuses to replace a file, so when two processes create a key at once one key wins and
// the other process loads it. Returns false with `error` set when `path` could not be written; sets
// `lostRace` when another key appeared at `path` first.
bool WriteNewFile(const std::string& path, const std::string& contents, bool& lostRace, std::string& error) {
    lostRace = false;
    const std::string temp = path + ".tmp." + std::to_string(static_cast<long>(getpid()));
    // A file left by an earlier process with the same pid would make O_EXCL fail below.
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + ErrnoText();
        return false;
    }
    std::size_t done = 0;
    // The umask can take bits away from the mode passed to open; fchmod sets exactly 0600.
    bool ok = fchmod(fd, kOwnerOnly) == 0;
    while (ok && done < contents.size()) {
        // write may accept only part of the data, so the loop goes on from done; a call
        // interrupted by a signal is repeated.
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The contents must reach the disk before link gives them their final name, or a crash could
    // leave an incomplete key at path.
    ok = ok && fsync(fd) == 0;
    if (!ok) error = "cannot write " + temp + ": " + ErrnoText();
    close(fd);
    if (ok && link(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        // errno has to be read before the unlink below can overwrite it.
        lostRace = errno == EEXIST;
        error = "cannot create " + path + ": " + ErrnoText();
    }
    // After a successful link the file keeps its name at path, and only the temporary name goes
    // away. After a failure this removes the partial copy.
    unlink(temp.c_str());
    if (ok) {
        // Syncing the directory makes the new name itself survive a crash. The key is already in
        // place, so a failure here does not change the result.
        const int dirFd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            fsync(dirFd);
            close(dirFd);
        }
    }
    return ok;
}
}  // namespace

// Sole owner of the EVP_PKEY passed to it. Copying is deleted because two owners would free the
// key twice; SigningKey objects share one Impl instead.
class SigningKey::Impl {
public:
    explicit Impl(EVP_PKEY* key) : mKey(key) {}
    ~Impl() { EVP_PKEY_free(mKey); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    EVP_PKEY* Key() const { return mKey; }

private:
    EVP_PKEY* mKey;
};

SigningKey::SigningKey(std::shared_ptr<const Impl> impl, SigningAlgorithm algorithm, std::string kid,
                       engine::json::Value publicJwk, Jwk publicKey)
    : mImpl(std::move(impl)),
      mAlgorithm(algorithm),
      mKid(std::move(kid)),
      mPublicJwk(std::move(publicJwk)),
      mPublicKey(std::move(publicKey)) {}

// Common last step for generated and loaded keys. It keeps two JSON objects: thumbprintInput holds
// only the members the kid is hashed from, while jwk also carries "use", "alg" and the kid itself.
// Hashing any extra member would change the kid, and so would reordering the Set calls if Dump
// follows them.
Result<SigningKey> SigningKey::Make(std::shared_ptr<const Impl> impl, SigningAlgorithm algorithm) {
    EVP_PKEY* key = impl->Key();
    engine::json::Value thumbprintInput = engine::json::Value::MakeObject();
    engine::json::Value jwk = engine::json::Value::MakeObject();
    if (algorithm == SigningAlgorithm::RS256) {
        if (!EVP_PKEY_is_a(key, "RSA") || EVP_PKEY_get_bits(key) < kRsaBits) {
            return StorageError("the key is not an RSA key of at least 2048 bits");
        }
        // JWK wants RSA numbers in their shortest form, hence 0 for no padding: an exponent of
        // 65537 is the bytes 01 00 01, or "AQAB".
        const std::string n = PublicComponent(key, OSSL_PKEY_PARAM_RSA_N, 0);
        const std::string e = PublicComponent(key, OSSL_PKEY_PARAM_RSA_E, 0);
        if (n.empty() || e.empty()) return StorageError("the RSA key's public part cannot be read");
        // RFC 7638: the required members in lexicographic order.
        thumbprintInput.Set("e", e);
        thumbprintInput.Set("kty", "RSA");
        thumbprintInput.Set("n", n);
        jwk.Set("kty", "RSA");
        jwk.Set("use", "sig");
        jwk.Set("alg", "RS256");
        // The kid depends on the hash, so it is filled in after both branches.
        jwk.Set("kid", "");
        jwk.Set("n", n);
        jwk.Set("e", e);
    } else {
        if (!EVP_PKEY_is_a(key, "EC") || !IsP256(key)) return StorageError("the key is not an EC P-256 key");
        // EC coordinates have a fixed width in a JWK, so leading zeros must stay; dropping them
        // would also give a different thumbprint.
        const std::string x = PublicComponent(key, OSSL_PKEY_PARAM_EC_PUB_X, kP256Bytes);
        const std::string y = PublicComponent(key, OSSL_PKEY_PARAM_EC_PUB_Y, kP256Bytes);
        if (x.empty() || y.empty()) return StorageError("the EC key's public part cannot be read");
        thumbprintInput.Set("crv", "P-256");
        thumbprintInput.Set("kty", "EC");
        thumbprintInput.Set("x", x);
        thumbprintInput.Set("y", y);
        jwk.Set("kty", "EC");
        jwk.Set("use", "sig");
        jwk.Set("alg", "ES256");
        jwk.Set("kid", "");
        jwk.Set("crv", "P-256");
        jwk.Set("x", x);
        jwk.Set("y", y);
    }
    const std::string digest = Sha256(thumbprintInput.Dump());
    if (digest.empty()) return StorageError("hashing the key failed");
    // The 32-byte digest becomes 43 characters. The same key gives the same kid after each load,
    // so the kid need not be stored.
    std::string kid = engine::Base64::EncodeUrl(digest);
    jwk.Set("kid", kid);
    // Reading the finished JWK back gives the public key for verifying and applies Jwk's own
    // limits. The check above sets only a lower bound for RSA; the upper bound of 8192 bits comes
    // from here.
    Result<Jwk> publicKey = Jwk::FromJson(jwk);
    if (!publicKey) return StorageError("the key's public part is unusable: " + publicKey.Error().reason);
    return SigningKey(std::move(impl), algorithm, std::move(kid), std::move(jwk), std::move(publicKey).Value());
}

Result<SigningKey> SigningKey::Generate(SigningAlgorithm algorithm) {
    EVP_PKEY* key = algorithm == SigningAlgorithm::RS256 ? EVP_RSA_gen(kRsaBits) : EVP_EC_gen("P-256");
    if (key == nullptr) {
        ERR_clear_error();
        return StorageError("generating a key failed");
    }
    // Impl takes over the raw key, so it is freed even when Make refuses it.
    return Make(std::make_shared<const Impl>(key), algorithm);
}

Result<SigningKey> SigningKey::FromPem(std::string_view pem, SigningAlgorithm algorithm) {
    // This bound also keeps the size within int for the cast below.
    if (pem.size() > kMaxKeyFileBytes) return StorageError("the PEM text is too large for a key");
    // The BIO reads pem in place without copying it, so the text must stay alive until parsing is
    // done.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return StorageError("reading the PEM text failed");
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, NoPassphrase, nullptr);
    if (key == nullptr) {
        ERR_clear_error();
        return StorageError("the PEM text holds no unencrypted private key");
    }
    return Make(std::make_shared<const Impl>(key), algorithm);
}

// The mode check, the fchmod and the read all use one descriptor, so they concern the same file
// even if path is replaced meanwhile.
Result<SigningKey> SigningKey::Load(const std::string& path, SigningAlgorithm algorithm) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return StorageError("cannot open " + path + ": " + ErrnoText());
    struct stat info {};
    // 077 covers the group and other bits: 0644 leaves 044 and triggers the change, 0600 leaves 0.
    // If the mode cannot be changed, that is logged and the key is still loaded.
    if (fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
        engine::Log::Warning(std::string(kTag) + "key file " + path + " was readable by others; setting it to 0600");
        if (fchmod(fd, kOwnerOnly) != 0) {
            engine::Log::Warning(std::string(kTag) + "cannot restrict " + path + ": " + ErrnoText());
        }
    }
    std::string pem;
    char buffer[4096];
    int readError = 0;
    // Reading goes on until the limit is passed, not just reached, so an oversized file arrives in
    // FromPem as too large instead of being cut to a size it would accept.
    while (pem.size() <= kMaxKeyFileBytes) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        // Saved at once because close may change errno.
        if (n < 0) readError = errno;
        if (n <= 0) break;
        pem.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    if (readError != 0) return StorageError("cannot read " + path + ": " + std::strerror(readError));
    Result<SigningKey> key = FromPem(pem, algorithm);
    if (!key) return StorageError(path + ": " + key.Error().reason);
    return key;
}

Result<SigningKey> SigningKey::LoadOrCreate(const std::string& path, SigningAlgorithm algorithm) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return Load(path, algorithm);
    // Only a missing file leads to a new key. Any other error, such as a directory that may not be
    // searched, is reported, since a key may exist there.
    if (errno != ENOENT) return StorageError("cannot look at " + path + ": " + ErrnoText());
    Result<SigningKey> key = Generate(algorithm);
    if (!key) return key;
    bool lostRace = false;
    std::string error;
    if (!WriteNewFile(path, key->PrivatePem(), lostRace, error)) {
        // Another process put its key at path first. The one generated here is dropped, so both
        // processes sign with the same key.
        if (lostRace) return Load(path, algorithm);
        return StorageError(error);
    }
    engine::Log::Info(std::string(kTag) + "created " + key->AlgName() + " key " + key->Kid() + " at " + path);
    return key;
}

const char* SigningKey::AlgName() const { return mAlgorithm == SigningAlgorithm::RS256 ? "RS256" : "ES256"; }

// No cipher is passed, so the PEM is unencrypted, the form FromPem accepts. Empty on failure.
std::string SigningKey::PrivatePem() const {
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), mImpl->Key(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        ERR_clear_error();
        return {};
    }
    // data points into the BIO's own buffer, so the text is copied out before bio is freed.
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

// Signs with a context of its own for each call. The first EVP_DigestSign has no output buffer and
// only reports the largest size; the second signs. Empty on failure.
std::string SigningKey::Sign(std::string_view signingInput) const {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    std::size_t length = 0;
    const auto* input = reinterpret_cast<const unsigned char*>(signingInput.data());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, mImpl->Key()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, input, signingInput.size()) != 1) {
        ERR_clear_error();
        return {};
    }
    std::string signature(length, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, input,
                       signingInput.size()) != 1) {
        ERR_clear_error();
        return {};
    }
    // A DER signature can be shorter than the reported maximum, which is 72 bytes for P-256, and
    // the unused tail must go before conversion. An RSA signature has the size of the modulus, 256
    // bytes for 2048 bits.
    signature.resize(length);
    return mAlgorithm == SigningAlgorithm::ES256 ? DerToJose(signature) : signature;
}

// Builds header.payload, signs exactly that text, then appends the signature as the third segment.
// The second dot is added only after signing because it is not part of the signed input. Returns
// an empty string when signing fails.
std::string SigningKey::SignJwt(const engine::json::Value& claims, std::string_view type) const {
    engine::json::Value header = engine::json::Value::MakeObject();
    header.Set("alg", AlgName());
    header.Set("kid", mKid);
    header.Set("typ", type);
    std::string token = engine::Base64::EncodeUrl(header.Dump()) + "." + engine::Base64::EncodeUrl(claims.Dump());
    const std::string signature = Sign(token);
    if (signature.empty()) return {};
    token += ".";
    token += engine::Base64::EncodeUrl(signature);
    return token;
}

}  // namespace server::auth
