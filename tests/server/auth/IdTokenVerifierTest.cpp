/*
 * Checks which ID tokens IdTokenVerifier accepts and which error category it gives the others.
 * Tokens come from a development identity provider or are built by hand from its claims, with one
 * part changed. The verifier looks up public keys through a JwksCache whose fetch function is
 * answered by the fixture, so no network is involved. Cache and verifier read the time from the
 * fixture, while the provider issues at a constant time, which makes each limit exact to the
 * second.
 */
#include "server/auth/IdTokenVerifier.h"

#include <gtest/gtest.h>

#include <optional>

#include "AuthTestSupport.h"
#include "engine/core/Base64.h"
#include "engine/json/Parse.h"
#include "server/auth/DevIdentityProvider.h"
#include "server/auth/JwksCache.h"
#include "server/auth/Jws.h"

namespace server::auth {
namespace {

using engine::Base64;
using engine::json::Value;
using test::Compact;
using test::Header;
using test::SignWith;

// In seconds, the unit of exp, iat and nbf in a token; the time limits below are offsets from it.
constexpr std::int64_t kNow = 1'700'000'000;
// Nothing listens here for these tests: the address just has to be the same in the trusted issuer
// and in Serve.
constexpr const char* kDevJwksUrl = "http://127.0.0.1:8080/dev-idp/jwks";
constexpr const char* kGoogleClient = "google-client.apps.example";

// Keys are made once: RSA generation is slow.
struct Keys {
    DevIdentityProvider dev;
    SigningKey devEc;      // a second key the development issuer publishes, of the other type
    SigningKey attacker;   // RS256, published nowhere
};

// Built on the first call and shared from then on, so key ids stay the same across tests. The
// provider's clock is the constant kNow, so changing a fixture's mNow would move the verifier's
// time but not the issue time of new tokens.
const Keys& TestKeys() {
    static const Keys keys{DevIdentityProvider::Create([] { return kNow; }).Value(),
                           SigningKey::Generate(SigningAlgorithm::ES256).Value(),
                           SigningKey::Generate(SigningAlgorithm::RS256).Value()};
    return keys;
}

// A server with Google sign-in for kGoogleClient and the development provider trusted for it; the
// development JWKS lists the RSA key and an EC key.
class IdTokenVerifierTest : public ::testing::Test {
protected:
    // The lambdas capture the fixture and read mNow when called, so cache and verifier share one
    // clock. The cache is handed to the verifier and therefore has to be declared before it.
    IdTokenVerifierTest()
        : mCache([this](const std::string& url) { return Serve(url); }, [this] { return mNow; }),
          mVerifier(mCache, [this] { return mNow; }) {
        mVerifier.AddProvider(IdentityProvider::Google({kGoogleClient}));
        mVerifier.AddProvider(IdentityProvider::Apple({"com.example.tarvelo"}));
        // Adds a second issuer under google.com, with its own audience and key address. Apple gets
        // no such issuer, which a later test relies on.
        mVerifier.AddIssuer(IdentityProvider::kGoogleId, Dev().TrustedIssuerAt(kDevJwksUrl));
    }

    static const DevIdentityProvider& Dev() { return TestKeys().dev; }

    // Plays the part of the HTTP fetch. The development address gets the provider's own key
    // document with the EC key pushed into its list, so RS256 and ES256 tokens can both find their
    // key by kid; other addresses get a default response.
    JwksResponse Serve(const std::string& url) {
        if (url != kDevJwksUrl) return JwksResponse();
        Value document = engine::json::Parse(Dev().JwksDocument()).value;
        document["keys"].Push(TestKeys().devEc.PublicJwk());
        return JwksResponse{true, document.Dump(), -1};
    }

    // Returns a new object on each call, so a test can change one claim without affecting another
    // case.
    static Value Claims() { return Dev().ClaimsFor("alice").Value(); }
    static Value DevHeader() { return Header("RS256", Dev().Key().Kid()); }

    // Returns the category of a refusal and also expects a reason text with it. A verified token
    // has no error to read, so -1 is returned in its place and the comparison with the expected
    // category fails.
    AuthErrorCategory Rejection(std::string_view token, std::string_view provider = IdentityProvider::kGoogleId) {
        const Result<VerifiedIdentity> identity = mVerifier.Verify(provider, token);
        if (identity.Ok()) return static_cast<AuthErrorCategory>(-1);
        EXPECT_FALSE(identity.Error().reason.empty());
        return identity.Error().category;
    }

    std::int64_t mNow = kNow;
    JwksCache mCache;
    IdTokenVerifier mVerifier;
};

TEST_F(IdTokenVerifierTest, DevelopmentTokensVerifyAsGoogleSignIns) {
    const Result<VerifiedIdentity> alice = mVerifier.Verify("google.com", Dev().IssueIdToken("alice").Value());
    ASSERT_TRUE(alice.Ok()) << alice.Error().reason;
    EXPECT_EQ(alice->provider, "google.com");
    EXPECT_EQ(alice->issuer, DevIdentityProvider::kDefaultIssuer);
    EXPECT_EQ(alice->subject, "dev-alice");
    EXPECT_EQ(alice->email, "alice@dev-idp.tarvelo.local");
    EXPECT_TRUE(alice->emailVerified);
    EXPECT_EQ(alice->name, "alice");
    // The provider issues at kNow and its tokens last one hour: 1'700'000'000 + 3600 =
    // 1'700'003'600.
    EXPECT_EQ(alice->expiresAt, kNow + 3600);

    // A second account shows that the subject follows the token and is not a fixed value.
    const Result<VerifiedIdentity> bob = mVerifier.Verify("google.com", Dev().IssueIdToken("bob").Value());
    ASSERT_TRUE(bob.Ok());
    EXPECT_EQ(bob->subject, "dev-bob");
}

TEST_F(IdTokenVerifierTest, AcceptsTheStandardVariants) {
    // With a list of audiences, one entry that matches is enough.
    Value arrayAudience = Claims();
    arrayAudience.Set("aud", Value::FromElements({"other-client", DevIdentityProvider::kDefaultAudience}));
    Value skewed = Claims();
    skewed.Set("iat", kNow + 59);  // within the leeway
    skewed.Set("nbf", kNow + 59);
    // Times in a token may have a fraction, so exp need not be an integer.
    Value realTimes = Claims();
    realTimes.Set("exp", static_cast<double>(kNow) + 10.5);
    // Keeps just the five claims copied here; leaving out the rest, such as email and name, must
    // not cause a refusal.
    Value minimal = Value::MakeObject();
    for (const char* name : {"iss", "aud", "sub", "iat", "exp"}) minimal.Set(name, *Claims().Find(name));

    const std::string tokens[] = {
        Dev().Sign(arrayAudience),
        Dev().Sign(skewed),
        Dev().Sign(realTimes),
        Dev().Sign(minimal),
        SignWith(TestKeys().devEc, Header("ES256", TestKeys().devEc.Kid()), Claims()),
    };
    for (const std::string& token : tokens) {
        const Result<VerifiedIdentity> identity = mVerifier.Verify("google.com", token);
        // Error() is read only on failure, since a successful result holds an identity instead.
        EXPECT_TRUE(identity.Ok()) << (identity.Ok() ? "" : identity.Error().reason);
    }
}

// Each case starts from a good token and spoils a part of it, then names the category expected.
// Cases built on the mallory claims would sign in as another user if they passed. Where a claim is
// the fault, the token is signed correctly, so the refusal has to come from the claim check.
TEST_F(IdTokenVerifierTest, RejectsEveryAttackWithItsCategory) {
    const std::string devToken = Dev().IssueIdToken("alice").Value();
    // Still in its encoded form, ready to be attached to a different payload after a dot.
    const std::string signature = devToken.substr(devToken.rfind('.') + 1);
    Value mallory = Claims();
    mallory.Set("sub", "dev-mallory");

    // HS256 "signed" with the published RSA modulus as the secret: a verifier that let the header
    // choose the algorithm would check this HMAC with the key's bytes and accept it.
    const std::string modulus = *Base64::DecodeUrl(Dev().Key().PublicJwk().Find("n")->AsStringView());
    const Value hsHeader = Header("HS256", Dev().Key().Kid());
    const std::string hsToken = test::SigningInput(hsHeader, mallory) + "." +
                                Base64::EncodeUrl(test::HmacSha256(modulus, test::SigningInput(hsHeader, mallory)));

    // Takes the claims by value, changes one and signs the result with the provider's real key, so
    // the signature itself is valid.
    auto with = [](Value claims, const char* name, Value value) {
        claims.Set(name, std::move(value));
        return Dev().Sign(claims);
    };
    auto without = [](Value claims, const char* name) {
        claims.Remove(name);
        return Dev().Sign(claims);
    };
    // Decoded because Compact encodes what it is given; passing the text would encode it twice.
    const std::string signatureBytes = *Base64::DecodeUrl(signature);
    Value esOnRsaHeader = DevHeader();
    esOnRsaHeader.Set("alg", "ES256");
    Value critHeader = DevHeader();
    // Signed with the real key later, so the crit member is what must get this token refused.
    critHeader.Set("crit", Value::FromElements({"exp"}));
    Value noKidHeader = Header("RS256", "");
    Value oversized = Claims();
    // The padding alone is as long as the token limit, and base64 adds another third, so the token
    // is over the limit whatever the other claims take.
    oversized.Set("pad", std::string(kMaxTokenBytes, 'x'));

    struct Case {
        const char* name;
        std::string token;
        AuthErrorCategory expected;
    };
    // Some categories depend on small differences. An algorithm such as none or HS256 is Invalid,
    // but a supported one that does not fit the key's type is BadSignature. A missing kid is
    // Invalid, an unlisted one UnknownKey. A token whose exp equals the current second is already
    // Expired, while iat and nbf are refused at 61 seconds ahead and accepted at 59 in the test
    // above. The array payload carries a signature that does not fit it, yet expects Invalid, so
    // its shape has to be judged before the signature.
    const Case cases[] = {
        {"payload changed after signing", test::SigningInput(DevHeader(), mallory) + "." + signature,
         AuthErrorCategory::BadSignature},
        {"signed by another key under the real kid", SignWith(TestKeys().attacker, DevHeader(), mallory),
         AuthErrorCategory::BadSignature},
        {"signature one byte short", Compact(DevHeader(), Claims(), signatureBytes.substr(1)),
         AuthErrorCategory::BadSignature},
        {"alg none, empty signature", Compact(Header("none", Dev().Key().Kid()), mallory, ""),
         AuthErrorCategory::Invalid},
        {"alg none with a signature", Compact(Header("none", Dev().Key().Kid()), mallory, "x"),
         AuthErrorCategory::Invalid},
        {"HS256 with the RSA key as secret", hsToken, AuthErrorCategory::Invalid},
        {"ES256 header on the RSA key's kid", SignWith(TestKeys().devEc, esOnRsaHeader, mallory),
         AuthErrorCategory::BadSignature},
        {"RS256 header on the EC key's kid",
         SignWith(TestKeys().attacker, Header("RS256", TestKeys().devEc.Kid()), mallory),
         AuthErrorCategory::BadSignature},
        {"expired", with(Claims(), "exp", kNow), AuthErrorCategory::Expired},
        {"long expired", with(Claims(), "exp", kNow - 86400), AuthErrorCategory::Expired},
        {"not before in the future", with(Claims(), "nbf", kNow + 61), AuthErrorCategory::NotYetValid},
        {"issued in the future", with(Claims(), "iat", kNow + 61), AuthErrorCategory::NotYetValid},
        {"wrong audience", with(Claims(), "aud", "another-app"), AuthErrorCategory::WrongAudience},
        {"audience array without ours", with(Claims(), "aud", Value::FromElements({"a", "b"})),
         AuthErrorCategory::WrongAudience},
        {"Google's client id on the dev issuer", with(Claims(), "aud", kGoogleClient),
         AuthErrorCategory::WrongAudience},
        {"no audience", without(Claims(), "aud"), AuthErrorCategory::WrongAudience},
        {"wrong issuer", with(Claims(), "iss", "https://evil.example"), AuthErrorCategory::WrongIssuer},
        {"issuer differing in case", with(Claims(), "iss", "https://DEV-IDP.tarvelo.local"),
         AuthErrorCategory::WrongIssuer},
        {"no issuer", without(Claims(), "iss"), AuthErrorCategory::WrongIssuer},
        {"unknown kid", SignWith(Dev().Key(), Header("RS256", "no-such-key"), Claims()), AuthErrorCategory::UnknownKey},
        {"no kid", SignWith(Dev().Key(), noKidHeader, Claims()), AuthErrorCategory::Invalid},
        {"crit header", SignWith(Dev().Key(), critHeader, Claims()), AuthErrorCategory::Invalid},
        {"no subject", without(Claims(), "sub"), AuthErrorCategory::Invalid},
        {"empty subject", with(Claims(), "sub", ""), AuthErrorCategory::Invalid},
        {"numeric subject", with(Claims(), "sub", 42), AuthErrorCategory::Invalid},
        {"no expiry", without(Claims(), "exp"), AuthErrorCategory::Invalid},
        {"expiry as text", with(Claims(), "exp", "2100-01-01"), AuthErrorCategory::Invalid},
        {"no issue time", without(Claims(), "iat"), AuthErrorCategory::Invalid},
        {"empty", "", AuthErrorCategory::Invalid},
        {"one segment", "abc", AuthErrorCategory::Invalid},
        {"two segments", devToken.substr(0, devToken.rfind('.')), AuthErrorCategory::Invalid},
        {"four segments", devToken + ".x", AuthErrorCategory::Invalid},
        {"only dots", "..", AuthErrorCategory::Invalid},
        {"padded segment", devToken + "=", AuthErrorCategory::Invalid},
        {"header not JSON", Base64::EncodeUrl("{alg") + devToken.substr(devToken.find('.')),
         AuthErrorCategory::Invalid},
        {"payload an array", test::SigningInput(DevHeader(), Value::FromElements({1})) + "." + signature,
         AuthErrorCategory::Invalid},
        {"oversized", Dev().Sign(oversized), AuthErrorCategory::Invalid},
    };
    for (const Case& c : cases) {
        // The case name is printed on a mismatch, since the token text would not tell which case
        // failed.
        EXPECT_EQ(Rejection(c.token), c.expected) << c.name;
    }

    // The forged HMAC is a real one (RFC 4231, case 2), so the verifier refused it for its algorithm.
    EXPECT_EQ(Base64::EncodeUrl(test::HmacSha256("Jefe", "what do ya want for nothing?")),
              Base64::EncodeUrl(test::HexToBytes("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843")));
}

TEST_F(IdTokenVerifierTest, TrustsTheDevelopmentIssuerOnlyWhereItWasAdded) {
    const std::string token = Dev().IssueIdToken("alice").Value();
    // Apple is a registered provider that lacks this issuer, hence WrongIssuer; facebook.com was
    // not registered at all, hence Invalid.
    EXPECT_EQ(Rejection(token, IdentityProvider::kAppleId), AuthErrorCategory::WrongIssuer);
    EXPECT_EQ(Rejection(token, "facebook.com"), AuthErrorCategory::Invalid);

    JwksCache cache([this](const std::string& url) { return Serve(url); }, [this] { return mNow; });
    IdTokenVerifier production(cache, [this] { return mNow; });
    // Lists the development audience among the client ids on purpose: the audience would fit, so
    // the missing AddIssuer call is what must cause the refusal.
    production.AddProvider(IdentityProvider::Google({kGoogleClient, DevIdentityProvider::kDefaultAudience}));
    const Result<VerifiedIdentity> identity = production.Verify("google.com", token);
    ASSERT_FALSE(identity.Ok());
    EXPECT_EQ(identity.Error().category, AuthErrorCategory::WrongIssuer);
}

TEST_F(IdTokenVerifierTest, DevelopmentProviderKeepsItsKeyFileAndRefusesOddNames) {
    test::TempDir dir;
    DevIdentityProviderOptions options;
    options.keyPath = dir.File("dev-idp-key.pem");
    // The folder starts empty, so the first call has to create the key file and the second has to
    // load it. Equal key ids show that the key survived; a newly made key would have another id.
    const auto first = DevIdentityProvider::Create([] { return kNow; }, options);
    const auto second = DevIdentityProvider::Create([] { return kNow; }, options);
    ASSERT_TRUE(first.Ok() && second.Ok());
    EXPECT_EQ(first->Key().Kid(), second->Key().Kid());

    // The name becomes part of the subject and of the email address, as "alice" gives dev-alice,
    // so blanks, non-ASCII letters, "@" and path characters are refused, as is an empty name.
    for (const char* name : {"", "a b", "\xc3\xbc", "x@y", "../alice"}) {
        const Result<std::string> token = Dev().IssueIdToken(name);
        ASSERT_FALSE(token.Ok()) << name;
        EXPECT_EQ(token.Error().category, AuthErrorCategory::Invalid);
    }
    // The limit lies between these two: 64 characters are accepted, 65 refused.
    EXPECT_TRUE(Dev().IssueIdToken(std::string(64, 'a')).Ok());
    EXPECT_FALSE(Dev().IssueIdToken(std::string(65, 'a')).Ok());
}

}  // namespace
}  // namespace server::auth
