/*
 * Checks the whole life of an access token: issue, verification, refusal, expiry and key rotation.
 * The fixture opens AccessTokens on a key folder inside a temporary directory, so opening the same
 * folder again plays the part of a restart, and another folder that of a different server. The
 * instances opened here all read the fixture's mNow, which tests move to reach expiry without
 * waiting. Forged tokens are put together from the parsed parts of a genuine one, so each differs
 * from it in one respect.
 */
#include "server/auth/AccessTokens.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "AuthTestSupport.h"
#include "server/auth/Jws.h"

namespace server::auth {
namespace {

using engine::json::Value;

// In seconds, unlike the millisecond clock of the API tests.
constexpr std::int64_t kStart = 1'700'000'000;

class AccessTokensTest : public ::testing::Test {
protected:
    Clock TestClock() {
        // Captures the fixture and reads mNow at each call, so a change to mNow also reaches
        // instances that are already open.
        return [this] { return mNow; };
    }
    // The default folder is the same on each call, so a second call finds the key the first one
    // wrote.
    AccessTokens OpenTokens(AccessTokenOptions options = AccessTokenOptions(), std::string_view folder = "keys") {
        Result<AccessTokens> tokens = AccessTokens::Open(mDir.File(folder), TestClock(), std::move(options));
        EXPECT_TRUE(tokens.Ok()) << tokens.Error().reason;
        return std::move(tokens).Value();
    }

    void ExpectRoundTrip(const AccessTokens& tokens);

    test::TempDir mDir;
    std::int64_t mNow = kStart;
};

TEST_F(AccessTokensTest, RoundTripsItsClaimsWithEitherAlgorithm) {
    for (const SigningAlgorithm algorithm : {SigningAlgorithm::RS256, SigningAlgorithm::ES256}) {
        // ExpectRoundTrip moves the clock forward by 3599 seconds, and the second algorithm must
        // start from kStart again.
        mNow = kStart;
        AccessTokenOptions options;
        options.algorithm = algorithm;
        // Each algorithm gets its own folder, because a folder's key file holds one kind of key.
        const AccessTokens tokens = OpenTokens(options, algorithm == SigningAlgorithm::RS256 ? "rs" : "es");
        ExpectRoundTrip(tokens);
    }
    // A key file of the other kind is refused, not replaced.
    AccessTokenOptions es;
    es.algorithm = SigningAlgorithm::ES256;
    // The "rs" folder already holds an RSA key from the loop. Asking for ES256 there must fail as
    // a storage error, since a silent replacement would invalidate the tokens already issued.
    const Result<AccessTokens> mismatch = AccessTokens::Open(mDir.File("rs"), TestClock(), es);
    ASSERT_FALSE(mismatch.Ok());
    EXPECT_EQ(mismatch.Error().category, AuthErrorCategory::Storage);
}

void AccessTokensTest::ExpectRoundTrip(const AccessTokens& tokens) {
    const Result<IssuedAccessToken> issued = tokens.Issue("uid-123", "google.com", false, "session-9");
    ASSERT_TRUE(issued.Ok());
    EXPECT_EQ(issued->expiresAt, kStart + 3600);

    // Stops one second before expiry, at kStart + 3599, the last second in which the token still
    // verifies.
    mNow += 3599;
    const Result<AccessClaims> claims = tokens.Verify(issued->token);
    ASSERT_TRUE(claims.Ok()) << claims.Error().reason;
    EXPECT_EQ(claims->uid, "uid-123");
    EXPECT_EQ(claims->provider, "google.com");
    EXPECT_FALSE(claims->anonymous);
    EXPECT_EQ(claims->sessionId, "session-9");
    EXPECT_EQ(claims->issuedAt, kStart);
    EXPECT_EQ(claims->expiresAt, kStart + 3600);
    EXPECT_EQ(claims->keyId, tokens.CurrentKid());

    // Issued without a session argument, so the session id comes back empty.
    const Result<AccessClaims> anonymous = tokens.Verify(tokens.Issue("device-1", "anonymous", true)->token);
    ASSERT_TRUE(anonymous.Ok());
    EXPECT_TRUE(anonymous->anonymous);
    EXPECT_EQ(anonymous->sessionId, "");

    // A uid must not be empty, and 129 characters is already too long.
    EXPECT_FALSE(tokens.Issue("", "anonymous", true).Ok());
    EXPECT_FALSE(tokens.Issue(std::string(129, 'u'), "anonymous", true).Ok());
}

TEST_F(AccessTokensTest, KeepsItsKeyAcrossRestartsInAnOwnerOnlyFile) {
    // The instance is gone after this statement; only the key file carries over to the check at
    // the end.
    const std::string token = OpenTokens().Issue("uid-1", "apple.com", false)->token;
    struct stat info {};
    ASSERT_EQ(stat(mDir.File("keys/access-token-key.pem").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 lets only the owner read
    // and write, and 0700 on the folder lets only the owner enter.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(mDir.File("keys").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    EXPECT_TRUE(OpenTokens().Verify(token).Ok());
}

TEST_F(AccessTokensTest, RejectsTamperingExpiryAndForeignTokens) {
    const AccessTokens tokens = OpenTokens();
    const std::string token = tokens.Issue("uid-1", "google.com", false)->token;
    const Result<Jws> jws = ParseJws(token);
    ASSERT_TRUE(jws.Ok());
    // The genuine signature, without its dot, is reused below under changed headers and claims.
    const std::string signature = token.substr(token.rfind('.') + 1);

    Value otherUser = jws->claims;
    otherUser.Set("sub", "uid-2");
    Value madeAnonymous = jws->claims;
    madeAnonymous.Set("anon", true);
    Value noType = jws->header;
    noType.Remove("typ");
    Value noneHeader = jws->header;
    noneHeader.Set("alg", "none");
    std::string flipped = token;
    // Changes a character well inside the signature. The last one may carry unused bits in
    // base64url, so changing it might not alter the decoded bytes.
    flipped[flipped.size() - 10] = flipped[flipped.size() - 10] == 'A' ? 'B' : 'A';

    test::TempDir otherDir;
    const AccessTokens otherServer = AccessTokens::Open(otherDir.Path(), TestClock()).Value();
    AccessTokenOptions otherIssuerOptions;
    otherIssuerOptions.issuer = "another-deployment";
    // Opens the same "keys" folder and so signs with the same key. The signature is good, and only
    // the issuer check can refuse the token.
    const AccessTokens otherIssuer = OpenTokens(otherIssuerOptions);

    struct Case {
        const char* name;
        std::string token;
        AuthErrorCategory expected;
    };
    // The expected category also fixes the order of checks. The tokens without "typ" or with "alg"
    // none carry a signature that does not match either, yet must be reported as Invalid and not
    // BadSignature.
    const Case cases[] = {
        {"claims changed", test::SigningInput(jws->header, otherUser) + "." + signature,
         AuthErrorCategory::BadSignature},
        {"made anonymous", test::SigningInput(jws->header, madeAnonymous) + "." + signature,
         AuthErrorCategory::BadSignature},
        {"signature altered", flipped, AuthErrorCategory::BadSignature},
        {"another server's key", otherServer.Issue("uid-1", "google.com", false)->token, AuthErrorCategory::UnknownKey},
        {"same key, another issuer", otherIssuer.Issue("uid-1", "google.com", false)->token,
         AuthErrorCategory::WrongIssuer},
        {"not an access token", test::SigningInput(noType, jws->claims) + "." + signature, AuthErrorCategory::Invalid},
        {"alg none", test::SigningInput(noneHeader, jws->claims) + "." + signature, AuthErrorCategory::Invalid},
        {"malformed", "not.a.token", AuthErrorCategory::Invalid},
    };
    for (const Case& c : cases) {
        const Result<AccessClaims> claims = tokens.Verify(c.token);
        ASSERT_FALSE(claims.Ok()) << c.name;
        EXPECT_EQ(claims.Error().category, c.expected) << c.name << ": " << claims.Error().reason;
    }

    // Exactly kStart + 3600, the expiry time itself, already counts as expired.
    mNow += 3600;
    const Result<AccessClaims> expired = tokens.Verify(token);
    ASSERT_FALSE(expired.Ok());
    EXPECT_EQ(expired.Error().category, AuthErrorCategory::Expired);

    // With the clock 61 seconds before the time of issue, the same token must be refused as not
    // yet valid.
    mNow = kStart - 61;
    const Result<AccessClaims> early = tokens.Verify(token);
    ASSERT_FALSE(early.Ok());
    EXPECT_EQ(early.Error().category, AuthErrorCategory::NotYetValid);
}

TEST_F(AccessTokensTest, ARotatedKeyStillVerifiesItsTokens) {
    const AccessTokens before = OpenTokens();
    const std::string oldToken = before.Issue("uid-1", "google.com", false)->token;
    // Rotation is a rename: the old key stays available under the "previous" name for
    // verification, and the next Open finds no current key and makes one. The instance opened
    // before keeps working from memory.
    std::filesystem::rename(mDir.File("keys/access-token-key.pem"), mDir.File("keys/access-token-key.previous.pem"));

    const AccessTokens after = OpenTokens();
    EXPECT_NE(after.CurrentKid(), before.CurrentKid());
    EXPECT_TRUE(after.Verify(oldToken).Ok());
    const Result<AccessClaims> fresh = after.Verify(after.Issue("uid-1", "google.com", false)->token);
    ASSERT_TRUE(fresh.Ok());
    EXPECT_EQ(fresh->keyId, after.CurrentKid());
    // The published set holds both the current and the previous key, so others can verify tokens
    // of either.
    EXPECT_EQ(after.PublicJwks().Find("keys")->Size(), 2u);

    // Once the previous file is gone, so is trust in its tokens.
    std::filesystem::remove(mDir.File("keys/access-token-key.previous.pem"));
    // The keys are read when the folder is opened, so a new instance is needed to see the file
    // gone. The old token's key id then matches nothing.
    const Result<AccessClaims> dropped = OpenTokens().Verify(oldToken);
    ASSERT_FALSE(dropped.Ok());
    EXPECT_EQ(dropped.Error().category, AuthErrorCategory::UnknownKey);
}

}  // namespace
}  // namespace server::auth
