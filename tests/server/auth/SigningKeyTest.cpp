/*
 * Checks how signing keys are read, used, published and stored. Fixed tokens from RFC 7515 are
 * parsed by ParseJws and verified with a Jwk, which holds this code to signatures it did not make
 * itself; tables of unusable input then pin down which check refuses them and with what error
 * category. Generated keys go the other way: SigningKey signs a token, and both its own public key
 * and the JWK it publishes must verify it. The last tests work on real files in a temporary
 * folder, where LoadOrCreate must write a key once and return the same one afterwards.
 */
#include "server/auth/SigningKey.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "AuthTestSupport.h"
#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "server/auth/Jwk.h"
#include "server/auth/Jws.h"

namespace server::auth {
namespace {

using engine::json::Value;

Value ParseJson(std::string_view text) { return engine::json::Parse(text).value; }

// RFC 7515, appendices A.2 (RS256) and A.3 (ES256): tokens signed by other implementations.
constexpr const char* kRfcSigningInput =
    "eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290Ijp0cnVlfQ";
constexpr const char* kRfcRsaJwk =
    R"({"kty":"RSA","n":"ofgWCuLjybRlzo0tZWJjNiuSfb4p4fAkd_wWJcyQoTbji9k0l8W26mPddxHmfHQp-Vaw-4qPCJrcS2mJPMEzP1Pt0Bm4d4QlL-yRT-SFd2lZS-pCgNMsD1W_YpRPEwOWvG6b32690r2jZ47soMZo9wGzjb_7OMg0LOL-bSf63kpaSHSXndS5z5rexMdbBYUsLA9e-KXBdQOS-UTo7WTBEMa2R2CapHg665xsmtdVMTBQY4uDZlxvb3qCo5ZwKh9kG4LT6_I5IhlJH7aGhyxXFvUK-DWNmoudF8NAco9_h9iaGNj8q2ethFkMLs91kzk2PAcDTW9gb54h4FRWyuXpoQ","e":"AQAB"})";
constexpr const char* kRfcRsaToken =
    "eyJhbGciOiJSUzI1NiJ9."
    "eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290Ijp0cnVlfQ."
    "cC4hiUPoj9Eetdgtv3hF80EGrhuB__dzERat0XF9g2VtQgr9PJbu3XOiZj5RZmh7AAuHIm4Bh-0Qc_lF5YKt_O8W2Fp5jujGbds9uJdbF9CU"
    "Ar7t1dnZcAcQjbKBYNX4BAynRFdiuB--f_nZLgrnbyTyWzO75vRK5h6xBArLIARNPvkSjtQBMHlb1L07Qe7K0GarZRmB_eSN9383LcOLn6_d"
    "O--xi12jzDwusC-eOkHWEsqtFZESc6BfI7noOPqvhJ1phCnvWh6IeYI2w9QOYEUipUTI8np6LbgGY9Fs98rqVt5AXLIhWkWywlVmtVrBp0ig"
    "cN_IoypGlUPQGe77Rw";
constexpr const char* kRfcEcJwk =
    R"({"kty":"EC","crv":"P-256","x":"f83OJ3D2xF1Bg8vub9tLe1gHMzV76e8Tus9uPHvRVEU","y":"x_FEzRu9m36HLN_tue659LNpXW6pCyStikYjKIWI5a0"})";
constexpr const char* kRfcEcToken =
    "eyJhbGciOiJFUzI1NiJ9."
    "eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290Ijp0cnVlfQ."
    "DtEhU3ljbEg8L38VWAfUAqOyKAM6-Xx-F4GawxaepmXFCgfTjDxw5djxLa8ISlSApmWQxfKTUJqPP3-Kg6NU1Q";

// Verifies a token with a key, and again with the payload's first character changed.
void ExpectVerifiesOnlyUnchanged(const char* jwkText, const char* token) {
    // The ASSERT macros return from this helper alone, so after a fatal failure here the calling
    // test still goes on to its next token.
    const Result<Jwk> key = Jwk::FromJson(ParseJson(jwkText));
    ASSERT_TRUE(key.Ok()) << key.Error().reason;
    const Result<Jws> jws = ParseJws(token);
    ASSERT_TRUE(jws.Ok()) << jws.Error().reason;
    EXPECT_TRUE(key->Verify(jws->alg, jws->signingInput, jws->signature).Ok());

    std::string altered = jws->signingInput;
    // The signing input is header, dot, payload, so the character after the first dot starts the
    // payload. Flipping its lowest bit turns the 'e' of both tokens into 'd' (0x65 to 0x64), which
    // is still a base64url letter, so only the signature can give the change away.
    altered[altered.find('.') + 1] ^= 1;
    const Status tampered = key->Verify(jws->alg, altered, jws->signature);
    ASSERT_FALSE(tampered.Ok());
    // A signature that does not match must be told apart from a key or algorithm that cannot be
    // used at all, which the tests below expect as Invalid.
    EXPECT_EQ(tampered.Error().category, AuthErrorCategory::BadSignature);
}

TEST(SigningKeyTest, VerifiesTheRfc7515ExampleTokens) {
    ExpectVerifiesOnlyUnchanged(kRfcRsaJwk, kRfcRsaToken);
    ExpectVerifiesOnlyUnchanged(kRfcEcJwk, kRfcEcToken);
}

TEST(SigningKeyTest, RefusesUnusableJwks) {
    // A valid modulus, so that the cases built on it fail for the one member they omit or change.
    const std::string n = ParseJson(kRfcRsaJwk).Find("n")->AsString();
    // 128 bytes of 8 bits make 1024, and 0xC5 has its top bit set, so no leading zero bits shorten
    // the modulus below the length that the expected reason names.
    const std::string shortModulus = engine::Base64::EncodeUrl(std::string(128, '\xC5'));  // 1024 bits
    const std::string x = "f83OJ3D2xF1Bg8vub9tLe1gHMzV76e8Tus9uPHvRVEU";
    const std::string y = "x_FEzRu9m36HLN_tue659LNpXW6pCyStikYjKIWI5a0";
    // Builds an EC key from its parts. The extra text goes in before "crv" and has to bring its
    // own trailing comma, as "kid":7, does; left empty it adds nothing.
    auto ec = [](std::string_view crv, std::string_view px, std::string_view py, std::string_view extra = "") {
        return std::string(R"({"kty":"EC",)") + std::string(extra) + R"("crv":")" + std::string(crv) +
               R"(","x":")" + std::string(px) + R"(","y":")" + std::string(py) + R"("})";
    };
    struct Case {
        const char* name;
        std::string jwk;
        const char* reason;  // a part of the expected reason: the check that must refuse it
    };
    // The off-curve entry changes only the first character of y, from x to y, and keeps its
    // length. The short coordinate drops one of 43 characters: 42 of them carry 252 bits, which
    // hold only 31 whole bytes, one fewer than a P-256 coordinate needs.
    const Case cases[] = {
        {"not an object", R"(["RSA"])", "not a JSON object"},
        {"unknown kty", R"({"kty":"oct","k":"c2VjcmV0"})", "neither RSA nor EC"},
        {"no kty", R"({"n":")" + n + R"(","e":"AQAB"})", "neither RSA nor EC"},
        {"RSA without e", R"({"kty":"RSA","n":")" + n + R"("})", "needs base64url"},
        {"RSA below 2048 bits", R"({"kty":"RSA","n":")" + shortModulus + R"(","e":"AQAB"})", "1024 bits"},
        {"RSA n not base64url", R"({"kty":"RSA","n":"a+b/","e":"AQAB"})", "needs base64url"},
        {"encryption key", R"({"kty":"RSA","use":"enc","n":")" + n + R"(","e":"AQAB"})", "not a signing key"},
        {"EC on P-384", ec("P-384", x, y), "not on curve P-256"},
        {"EC point off the curve", ec("P-256", x, "y_FEzRu9m36HLN_tue659LNpXW6pCyStikYjKIWI5a0"), "not a point on P-256"},
        {"EC short coordinate", ec("P-256", x.substr(0, 42), y), "32-byte"},
        {"numeric kid", ec("P-256", x, y, R"("kid":7,)"), "\"kid\" is not a string"},
    };
    for (const Case& c : cases) {
        const Result<Jwk> key = Jwk::FromJson(ParseJson(c.jwk));
        ASSERT_FALSE(key.Ok()) << c.name;
        EXPECT_EQ(key.Error().category, AuthErrorCategory::Invalid) << c.name;
        // The category is the same for every case, so only the reason shows that the intended
        // check refused the key and not some other one. Matching a part of it leaves the rest of
        // the wording free to change.
        EXPECT_NE(key.Error().reason.find(c.reason), std::string::npos) << c.name << ": " << key.Error().reason;
    }
    // Control case: the same builder with untouched coordinates is accepted, so the EC refusals
    // above come from what each one changed.
    EXPECT_TRUE(Jwk::FromJson(ParseJson(ec("P-256", x, y))).Ok());
}

TEST(SigningKeyTest, SignsWhatItsPublicKeyVerifiesAndNothingElse) {
    for (const SigningAlgorithm algorithm : {SigningAlgorithm::RS256, SigningAlgorithm::ES256}) {
        const Result<SigningKey> key = SigningKey::Generate(algorithm);
        ASSERT_TRUE(key.Ok()) << key.Error().reason;
        // The payload names only sub; the alg, kid and typ checked below are header members that
        // SignJwt supplies itself.
        const std::string token = key->SignJwt(ParseJson(R"({"sub":"u1"})"));
        const Result<Jws> jws = ParseJws(token);
        ASSERT_TRUE(jws.Ok());
        EXPECT_EQ(jws->alg, key->AlgName());
        EXPECT_EQ(jws->kid, key->Kid());
        EXPECT_EQ(jws->header.Find("typ")->AsString(), "JWT");
        EXPECT_TRUE(key->PublicKey().Verify(jws->alg, jws->signingInput, jws->signature).Ok());

        // The public JWK, as a verifier elsewhere would read it, is the same key.
        const Result<Jwk> published = Jwk::FromJson(key->PublicJwk());
        ASSERT_TRUE(published.Ok());
        // The id has to survive publishing, because a verifier picks the key by the kid in the
        // token's header.
        EXPECT_EQ(published->Kid(), key->Kid());
        EXPECT_TRUE(published->Verify(jws->alg, jws->signingInput, jws->signature).Ok());

        // The other algorithm never verifies with this key, whatever the signature.
        const char* other = algorithm == SigningAlgorithm::RS256 ? "ES256" : "RS256";
        // RS256 and ES256 are both known names, so asking for the one that does not fit the key
        // counts as a signature that does not match. HS256 below is refused as Invalid instead,
        // before the signature can matter.
        const Status mismatch = key->PublicKey().Verify(other, jws->signingInput, jws->signature);
        ASSERT_FALSE(mismatch.Ok());
        EXPECT_EQ(mismatch.Error().category, AuthErrorCategory::BadSignature);
        const Status hmac = key->PublicKey().Verify("HS256", jws->signingInput, jws->signature);
        ASSERT_FALSE(hmac.Ok());
        EXPECT_EQ(hmac.Error().category, AuthErrorCategory::Invalid);
    }
}

TEST(SigningKeyTest, KeyIdIsTheThumbprintOfThePublicKey) {
    const SigningKey first = SigningKey::Generate(SigningAlgorithm::ES256).Value();
    // Passing the private key through PEM and back must give the same id: it depends on the key
    // itself, not on the object or on when it was made.
    const SigningKey again = SigningKey::FromPem(first.PrivatePem(), SigningAlgorithm::ES256).Value();
    const SigningKey other = SigningKey::Generate(SigningAlgorithm::ES256).Value();
    EXPECT_EQ(first.Kid(), again.Kid());
    EXPECT_NE(first.Kid(), other.Kid());
    // 256 bits at 6 bits per character fill 42 characters and part of another, so 43 without
    // padding.
    EXPECT_EQ(first.Kid().size(), 43u);  // base64url of 32 bytes
    EXPECT_EQ(first.PublicJwk().Find("kid")->AsString(), first.Kid());
    EXPECT_FALSE(first.PublicJwk().Contains("d"));  // the private part is never published
}

TEST(SigningKeyTest, CreatesAKeyFileOwnerOnlyAndLoadsItOnTheNextStart) {
    test::TempDir dir;
    const std::string path = dir.File("key.pem");
    // The folder is new and empty, so this call has to generate the key and write the file.
    const Result<SigningKey> created = SigningKey::LoadOrCreate(path, SigningAlgorithm::ES256);
    ASSERT_TRUE(created.Ok()) << created.Error().reason;
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Masking with 0777 drops the file-type bits that st_mode also carries and leaves the
    // permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The same call now finds the file. An equal id proves that it loaded the stored key; a newly
    // generated one would not verify tokens signed before the restart.
    const Result<SigningKey> loaded = SigningKey::LoadOrCreate(path, SigningAlgorithm::ES256);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().reason;
    EXPECT_EQ(loaded->Kid(), created->Kid());
    // A default-constructed directory_iterator is the end iterator, so the distance is the number
    // of entries: key.pem alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left

    // A key of another kind in the file is refused and the file left as it was.
    const Result<SigningKey> wrongKind = SigningKey::LoadOrCreate(path, SigningAlgorithm::RS256);
    ASSERT_FALSE(wrongKind.Ok());
    EXPECT_EQ(wrongKind.Error().category, AuthErrorCategory::Storage);
    // Loading with the right algorithm still gives the first id, so the refused call did not
    // replace the key.
    EXPECT_EQ(SigningKey::Load(path, SigningAlgorithm::ES256)->Kid(), created->Kid());
}

TEST(SigningKeyTest, TightensAKeyFileOthersCanRead) {
    test::TempDir dir;
    const std::string path = dir.File("key.pem");
    const std::string pem = SigningKey::Generate(SigningAlgorithm::ES256)->PrivatePem();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its mode is changed and the key is loaded.
    std::ofstream(path) << pem;
    // Sets the mode outright, because the one a new file gets depends on the umask.
    chmod(path.c_str(), 0644);

    // Has to exist before Load runs, or the message would not be captured.
    engine::LogCapture log;
    // Loose permissions do not stop the key from loading; Load narrows the mode to 0600 and logs
    // that it was wider.
    ASSERT_TRUE(SigningKey::Load(path, SigningAlgorithm::ES256).Ok());
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.Contains("readable by others"));
}

TEST(SigningKeyTest, RefusesFilesThatHoldNoUsableKey) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not PEM", "hello"},
        {"public key only",
         "-----BEGIN PUBLIC KEY-----\nMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEf83OJ3D2xF1Bg8vub9tLe1gHMzV7\n"
         "6e8Tus9uPHvRVEXH8UTNG72bfocs3+257rn0s2ldbqkLJK2KRiMohYjlrQ==\n-----END PUBLIC KEY-----\n"},
    };
    for (const Case& c : cases) {
        // All cases share one path; opening an ofstream truncates the file, so nothing of the
        // previous case remains.
        const std::string path = dir.File("bad.pem");
        std::ofstream(path) << c.contents;
        // A key may be created only where there is no file. Even an empty file is refused rather
        // than filled, so that a damaged key is not silently replaced by a new one.
        const Result<SigningKey> key = SigningKey::LoadOrCreate(path, SigningAlgorithm::ES256);
        ASSERT_FALSE(key.Ok()) << c.name;
        EXPECT_EQ(key.Error().category, AuthErrorCategory::Storage) << c.name;
    }
    // The folder "none" does not exist. LoadOrCreate has to report a storage error here, not hand
    // back a key that lives only in memory.
    const Result<SigningKey> missingFolder =
        SigningKey::LoadOrCreate(dir.File("none/key.pem"), SigningAlgorithm::ES256);
    ASSERT_FALSE(missingFolder.Ok());
    EXPECT_EQ(missingFolder.Error().category, AuthErrorCategory::Storage);
}

}  // namespace
}  // namespace server::auth
