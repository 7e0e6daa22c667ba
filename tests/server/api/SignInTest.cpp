// Sign-in flows over HTTP: anonymous accounts bound to their device, development "Google" and
// "Apple" accounts, refresh rotation and sign-out.
#include <gtest/gtest.h>

#include <sstream>

#include "server/api/Cli.h"
#include "server/auth/DevIdentityProvider.h"
#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

using engine::json::Value;

// SetUp starts a server for each test, so accounts never carry over from one test to the next.
// Options can no longer be changed once a test body runs.
class SignInTest : public ::testing::Test {
protected:
    void SetUp() override { mServer.Start(); }

    // Returns a copy, since the reply that owns the value ends with this call. Without a "user" in
    // the reply the result is a default Value.
    Value User(const std::string& token) {
        const Reply reply = mServer.Get("/v1/auth/user", token);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json.Find("user") ? *reply.json.Find("user") : Value();
    }

    // Sends no access token: the refresh token alone must be enough, since the access token may
    // already have expired.
    Reply Refresh(const std::string& refreshToken) {
        Value body = Value::MakeObject();
        body.Set("refreshToken", refreshToken);
        return mServer.Post("/v1/auth/refresh", body);
    }

    TestServer mServer;
};

TEST_F(SignInTest, AnonymousAccountIsBoundToTheDeviceAndItsSecret) {
    const std::string device = TestServer::NewDeviceId();
    const Player first = mServer.SignInAnonymous(device, "secret-of-the-device-1");
    // An anonymous player is known to the game by the device id, while the account has a uid of
    // its own.
    EXPECT_EQ(first.playerId, device);
    EXPECT_NE(first.uid, device);
    const Value user = User(first.accessToken);
    EXPECT_TRUE(user.Find("isAnonymous")->AsBool());
    EXPECT_EQ(user.Find("providerId")->AsString(), "anonymous");
    EXPECT_TRUE(user.Find("providers")->Empty());

    // The same device signs in to the same account, as after a sign-out.
    const Player again = mServer.SignInAnonymous(device, "secret-of-the-device-1");
    EXPECT_EQ(again.uid, first.uid);

    // The right device with another secret is refused outright, and neither opens the account nor
    // creates a second one.
    Value wrongSecret = Value::MakeObject();
    wrongSecret.Set("deviceId", device);
    wrongSecret.Set("deviceSecret", "somebody-elses-secret");
    const Reply refused = mServer.Post("/v1/auth/anonymous", wrongSecret);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.ErrorStatus(), "PERMISSION_DENIED");
}

Reply SignInDevice(TestServer& server, const std::string& device, const std::string& secret) {
    Value body = Value::MakeObject();
    body.Set("deviceId", device);
    body.Set("deviceSecret", secret);
    return server.Post("/v1/auth/anonymous", body);
}

// Device ids are public (they key the boards): after a deletion, anyone who saw one could bind it and
// lock the real device out. Only the device's own secret takes its id again.
TEST_F(SignInTest, ADeletedAccountsDeviceIdGoesOnlyToItsOwnDevice) {
    const std::string device = TestServer::NewDeviceId();
    const Player first = mServer.SignInAnonymous(device, "secret-of-the-device-1");
    Value deletion = Value::MakeObject();
    deletion.Set("userId", first.uid);
    ASSERT_EQ(mServer.Call("pqTpPGK5BFiaEWEiGwQecORq", deletion, first.accessToken).status, 200);

    const Reply stranger = SignInDevice(mServer, device, "a-stranger-who-saw-the-id");
    EXPECT_EQ(stranger.status, 403) << stranger.body;
    EXPECT_EQ(stranger.ErrorStatus(), "PERMISSION_DENIED");

    const Reply again = SignInDevice(mServer, device, "secret-of-the-device-1");
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_NE(again.json.Find("user")->Find("uid")->AsString(), first.uid);
    EXPECT_EQ(SignInDevice(mServer, device, "a-stranger-who-saw-the-id").status, 403);
}

// A device locked out of its id (bound to a secret it does not hold) gets it back through the operator;
// the account and its player id stay.
TEST_F(SignInTest, AnOperatorUnbindsADeviceAndItsNextSignInBindsIt) {
    auto unbind = [this](const std::string& device, std::string* out = nullptr) {
        std::ostringstream outText, errText;
        const int code = Cli::Run({"device", "unbind", device, "--db", mServer.Options().databasePath}, outText,
                                  errText, [](Server&) {});
        if (out) *out = outText.str() + errText.str();
        return code;
    };
    const std::string device = TestServer::NewDeviceId();
    const Player squatter = mServer.SignInAnonymous(device, "the-squatters-secret-1");
    ASSERT_EQ(SignInDevice(mServer, device, "the-real-devices-secret").status, 403);

    std::string said;
    ASSERT_EQ(unbind(device, &said), 0) << said;
    EXPECT_NE(said.find("unbound"), std::string::npos) << said;
    const Reply real = SignInDevice(mServer, device, "the-real-devices-secret");
    ASSERT_EQ(real.status, 200) << real.body;
    EXPECT_EQ(real.json.Find("user")->Find("uid")->AsString(), squatter.uid);
    EXPECT_EQ(SignInDevice(mServer, device, "the-squatters-secret-1").status, 403);

    // A deleted account's id is unbound the same way, and an id bound to nothing is an error.
    const std::string deleted = TestServer::NewDeviceId();
    const Player gone = mServer.SignInAnonymous(deleted, "secret-of-the-gone-one");
    Value deletion = Value::MakeObject();
    deletion.Set("userId", gone.uid);
    ASSERT_EQ(mServer.Call("pqTpPGK5BFiaEWEiGwQecORq", deletion, gone.accessToken).status, 200);
    ASSERT_EQ(unbind(deleted), 0);
    EXPECT_EQ(SignInDevice(mServer, deleted, "a-new-owners-secret-1").status, 200);
    EXPECT_EQ(unbind(TestServer::NewDeviceId(), &said), 1);
    EXPECT_NE(said.find("is bound"), std::string::npos) << said;
}

TEST_F(SignInTest, DevelopmentProviderSignsInNewGoogleAndAppleAccounts) {
    const Player anonymous = mServer.SignInAnonymous();
    // The development sign-in sends no access token of the anonymous player, so there is nothing
    // to link to and a separate account results.
    const Player google = mServer.SignInDev("alice", "google.com");
    ASSERT_FALSE(google.accessToken.empty());
    EXPECT_NE(google.uid, anonymous.uid);
    EXPECT_EQ(google.playerId, google.uid);
    const Value user = User(google.accessToken);
    EXPECT_FALSE(user.Find("isAnonymous")->AsBool());
    EXPECT_EQ(user.Find("displayName")->AsString(), "alice");
    ASSERT_EQ(user.Find("providers")->Size(), 1u);
    EXPECT_EQ(user.Find("providers")->At(0).Find("providerId")->AsString(), "google.com");

    // The provider and the account name together identify an account: "alice" at google.com comes
    // back to the same uid, while "alice" at apple.com is somebody else.
    EXPECT_EQ(mServer.SignInDev("alice", "google.com").uid, google.uid);
    const Player apple = mServer.SignInDev("alice", "apple.com");
    EXPECT_NE(apple.uid, google.uid);
    EXPECT_EQ(User(apple.accessToken).Find("providerId")->AsString(), "apple.com");
}

// The provider's name is shown to other players: its control characters go, the sign-in does not fail for them.
TEST_F(SignInTest, AProvidersNameKeepsNoControlCharacters) {
    auth::Result<auth::DevIdentityProvider> devIdp = auth::DevIdentityProvider::Create(
        [this] { return mServer.Clock().NowMs() / 1000; },
        auth::DevIdentityProviderOptions{auth::DevIdentityProvider::kDefaultIssuer,
                                         auth::DevIdentityProvider::kDefaultAudience, TestServer::SharedDevKeyPath()});
    ASSERT_TRUE(devIdp);
    Value claims = devIdp.Value().ClaimsFor("carol").Value();
    claims.Set("name",
               "\xc2\x9b"
               "31mCa\nrol\x7f\xc2\x85 \xc2\xa0\xc3\xa9");
    Value body = Value::MakeObject();
    body.Set("providerId", "google.com");
    body.Set("idToken", devIdp.Value().Sign(claims));
    const Reply signedIn = mServer.Post("/v1/auth/idp", body);
    ASSERT_EQ(signedIn.status, 200) << signedIn.body;
    // No-break space and accented letters stay: only controls go.
    EXPECT_EQ(User(signedIn.json.Find("accessToken")->AsString()).Find("displayName")->AsString(),
              "31mCarol \xc2\xa0\xc3\xa9");
}

TEST_F(SignInTest, RefreshRotatesAndSignOutEndsTheSession) {
    const Player player = mServer.SignInAnonymous();
    const Reply refreshed = Refresh(player.refreshToken);
    ASSERT_EQ(refreshed.status, 200) << refreshed.body;
    const std::string newAccess = refreshed.json.Find("accessToken")->AsString();
    const std::string newRefresh = refreshed.json.Find("refreshToken")->AsString();
    EXPECT_NE(newRefresh, player.refreshToken);
    EXPECT_EQ(User(newAccess).Find("uid")->AsString(), player.uid);

    Value signOut = Value::MakeObject();
    signOut.Set("refreshToken", newRefresh);
    ASSERT_EQ(mServer.Post("/v1/auth/signout", signOut).status, 200);
    EXPECT_EQ(Refresh(newRefresh).status, 401);
    // The session's access tokens end with it, before they expire.
    EXPECT_EQ(mServer.Get("/v1/auth/user", newAccess).status, 401);
    EXPECT_EQ(mServer.Get("/v1/auth/user", player.accessToken).status, 401);
    // The replaced token never works again (a replay while the session lived would have ended it).
    EXPECT_EQ(Refresh(player.refreshToken).status, 401);
}

// A refresh token copied off the device: whichever side refreshes second shows the copy, and the whole
// session ends, the winner's newer tokens with it; the account's other sessions go on.
TEST_F(SignInTest, AReplayedRefreshTokenEndsItsWholeSession) {
    const std::string device = TestServer::NewDeviceId();
    const Player victim = mServer.SignInAnonymous(device);
    const Player otherSession = mServer.SignInAnonymous(device);
    ASSERT_EQ(otherSession.uid, victim.uid);

    const Reply thief = Refresh(victim.refreshToken);
    ASSERT_EQ(thief.status, 200) << thief.body;
    const std::string thiefAccess = thief.json.Find("accessToken")->AsString();
    const std::string thiefRefresh = thief.json.Find("refreshToken")->AsString();
    ASSERT_EQ(mServer.Get("/v1/auth/user", thiefAccess).status, 200);

    const Reply replayed = Refresh(victim.refreshToken);
    EXPECT_EQ(replayed.status, 401);
    EXPECT_EQ(replayed.ErrorStatus(), "UNAUTHENTICATED");
    EXPECT_EQ(Refresh(thiefRefresh).status, 401);
    EXPECT_EQ(mServer.Get("/v1/auth/user", thiefAccess).status, 401);
    EXPECT_EQ(mServer.Get("/v1/auth/user", victim.accessToken).status, 401);
    EXPECT_EQ(Refresh(victim.refreshToken).status, 401);

    EXPECT_EQ(mServer.Get("/v1/auth/user", otherSession.accessToken).status, 200);
    EXPECT_EQ(Refresh(otherSession.refreshToken).status, 200);
}

// The family remembers the tokens it replaced a while back, not only the last one.
TEST_F(SignInTest, AReplayFromManyRefreshesAgoStillEndsTheSession) {
    const Player player = mServer.SignInAnonymous();
    std::vector<std::string> refreshTokens{player.refreshToken};
    for (int i = 0; i < 15; ++i) {
        const Reply refreshed = Refresh(refreshTokens.back());
        ASSERT_EQ(refreshed.status, 200) << refreshed.body;
        refreshTokens.push_back(refreshed.json.Find("refreshToken")->AsString());
    }
    EXPECT_EQ(Refresh(refreshTokens.front()).status, 401);
    EXPECT_EQ(Refresh(refreshTokens.back()).status, 401);
}

TEST_F(SignInTest, AccessTokensExpireWithTheClock) {
    const Player player = mServer.SignInAnonymous();
    // Moves the clock 3,601,000 ms, one second past the hour an access token lasts. The refresh
    // token has to outlive it.
    mServer.Clock().Advance(3600 * 1000 + 1000);
    const Reply expired = mServer.Get("/v1/auth/user", player.accessToken);
    EXPECT_EQ(expired.status, 401);
    EXPECT_NE(expired.body.find("expired"), std::string::npos) << expired.body;
    EXPECT_EQ(Refresh(player.refreshToken).status, 200);
}

// A plain TEST, because the fixture would start the server before the option could be turned off.
TEST(SignInWithoutDevTest, DevelopmentProviderIsOffByDefault) {
    TestServer server;
    server.Options().devSignin = false;
    server.Start();
    Value body = Value::MakeObject();
    body.Set("account", "alice");
    EXPECT_EQ(server.Post("/dev/idp/token", body).status, 404);
    EXPECT_EQ(server.Get("/dev/idp/jwks").status, 404);
    // The server above had the option cleared by hand, so the default itself is checked on fresh
    // options.
    EXPECT_FALSE(ServerOptions().devSignin);
}

}  // namespace
}  // namespace server::testing
