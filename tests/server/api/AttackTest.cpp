// What a hostile client tries, one row each: every row gets its error and leaves the victim's
// account, entries and data exactly as they were.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "server/analytics/AnalyticsService.h"
#include "server/auth/AccessTokens.h"
#include "server/auth/DevIdentityProvider.h"
#include "server/leaderboard/Board.h"
#include "server/storage/Storage.h"
#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

using engine::json::Value;

// Sends forbidden, forged and malformed requests to a live server and compares the victim's stored
// state before and after each one. The fixture signs in two accounts and gives the victim a score
// and a save node; the table test then walks its rows, using VictimState as the yardstick. Two
// more tests on the same fixture cover SQL characters in a player name and what may appear in the
// log. The rate limit test stands apart, with its own server and a bucket of ten tokens.
constexpr const char* kPost = "c2Vyb2NTdGVTZWxiYWxsYWM";
constexpr const char* kRank = "a25hUnRlR2VsYmFsbGFj";
constexpr const char* kDelete = "pqTpPGK5BFiaEWEiGwQecORq";

// One request and the reply it must get. Both the HTTP status and the error status are compared,
// so a refusal for the wrong reason fails too.
struct AttackRow {
    const char* name;
    // Called only when the loop reaches the row, so requests go out one at a time with a state
    // check after each.
    std::function<Reply()> attempt;
    int httpStatus;
    const char* errorStatus;  // "" when the reply is not an error
};

Value Data(std::initializer_list<std::pair<const char*, Value>> members) {
    Value data = Value::MakeObject();
    for (const auto& [key, value] : members) data.Set(key, value);
    return data;
}

// The same token with another subject: the signature no longer fits.
std::string WithSubject(const std::string& token, const std::string& subject) {
    const std::size_t first = token.find('.');
    const std::size_t second = token.find('.', first + 1);
    Value claims = engine::json::Parse(*engine::Base64::DecodeUrl(token.substr(first + 1, second - first - 1))).value;
    claims.Set("sub", subject);
    return token.substr(0, first + 1) + engine::Base64::EncodeUrl(claims.Dump()) + token.substr(second);
}

class AttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        mServer.Options().analyticsLimits.addressEvents = kAnalyticsShare;
        mServer.Options().trustedProxies = {"127.0.0.1"};
        mServer.Start();
        mVictim = mServer.SignInDev("victim");
        mAttacker = mServer.SignInAnonymous();
        ASSERT_EQ(mServer.PostScore(mVictim, 7, "Victim").status, 200);
        Value write = Value::MakeObject();
        write.Set("path", "UserData/" + mVictim.playerId);
        write.Set("value", engine::json::Parse(R"({"Meta":{"CurrentGameCount":3},"Data":{"Coin":10}})").value);
        ASSERT_EQ(mServer.Post("/v1/data/set", write, mVictim.accessToken).status, 200);
    }

    // Everything of the victim's that an attack could touch.
    std::string VictimState() {
        // Reads the storage directly instead of over HTTP, so it needs no token and still works if
        // the account has been deleted, which then shows as "no account;".
        Storage& storage = mServer.Instance().GetStorage();
        std::string state = storage.Accounts().FindByUid(mVictim.uid) ? "account;" : "no account;";
        const std::optional<std::string> node = storage.DataTree().Read("UserData/" + mVictim.playerId).Value();
        state += node ? *node : "no node";
        // Indexes 0 to 2 are cast to Board, and SessionOf picks the period that contains the
        // current time. Each board adds ";rank/value" to the text, so a changed rank shows up even
        // if the value stays the same.
        for (int board = 0; board < 3; ++board) {
            const std::int64_t now = mServer.Clock().NowMs();
            const Board which = static_cast<Board>(board);
            const Result<RankAnswer> rank = storage.Leaderboards().Rank({board, Boards::SessionOf(which, now)}, mVictim.playerId);
            state += ";" + std::to_string(rank.Value().rank) + "/" + std::to_string(rank.Value().value);
        }
        return state;
    }

    static constexpr std::int64_t kAnalyticsShare = 2'000;  // the address's events in the window

    TestServer mServer;
    Player mVictim;
    Player mAttacker;
};

TEST_F(AttackTest, EveryAttackGetsItsErrorAndChangesNothing) {
    const std::string attacker = mAttacker.accessToken;
    const std::string victimId = mVictim.playerId;
    auth::Result<auth::AccessTokens> pastTokens = auth::AccessTokens::Open(
        mServer.Options().KeyDirectory(), [] { return std::int64_t{1'000'000'000}; });
    ASSERT_TRUE(pastTokens);
    const std::string expired = pastTokens.Value().Issue(mVictim.uid, "google.com", false).Value().token;
    auth::Result<auth::DevIdentityProvider> devIdp = auth::DevIdentityProvider::Create(
        [this] { return mServer.Clock().NowMs() / 1000; },
        auth::DevIdentityProviderOptions{auth::DevIdentityProvider::kDefaultIssuer,
                                         auth::DevIdentityProvider::kDefaultAudience, TestServer::SharedDevKeyPath()});
    ASSERT_TRUE(devIdp);
    Value otherAudience = devIdp.Value().ClaimsFor("victim").Value();
    otherAudience.Set("aud", "someone-elses-app");
    Value expiredClaims = devIdp.Value().ClaimsFor("victim").Value();
    expiredClaims.Set("exp", mServer.Clock().NowMs() / 1000 - 10);
    auto idSignIn = [this](const std::string& idToken) {
        return mServer.Post("/v1/auth/idp", Data({{"providerId", "google.com"}, {"idToken", idToken}}));
    };
    auto ownPost = [&](const std::string& token) {
        return mServer.Call(kPost, Data({{"userId", mAttacker.playerId}, {"score", 250}}), token);
    };
    auto namedPost = [&](const std::string& name) {
        return mServer.Call(kPost, Data({{"userId", mAttacker.playerId}, {"score", 250}, {"userName", name}}),
                            attacker);
    };
    const std::string sqlInjection = "x' OR '1'='1";

    // Full batches under a new userId each time, from the address `forwardedFor` makes of the batch's
    // number (none: the test's own): only the address's share can stop them.
    auto analyticsFlood = [&](const std::function<std::string(int)>& forwardedFor) {
        Reply reply;
        for (int batch = 0; batch < 100; ++batch) {
            Value events = Value::MakeArray();
            for (std::size_t i = 0; i < AnalyticsService::kMaxEventsPerBatch; ++i) {
                events.Push(Data({{"name", "flood"}, {"params", Data({{"junk", std::string(100, 'j')}})}}));
            }
            std::map<std::string, std::string> headers;
            if (forwardedFor) headers["X-Forwarded-For"] = forwardedFor(batch);
            reply = mServer.Post("/v1/analytics/events",
                                 Data({{"userId", "flood-" + std::to_string(batch)}, {"events", events}}), {}, headers);
            if (reply.status != 200) break;
        }
        return reply;
    };
    const AttackRow rows[] = {
        {"post for another user",
         [&] {
             return mServer.Call(kPost, Data({{"userId", victimId}, {"score", 200}}), attacker);
         },
         403, "PERMISSION_DENIED"},
        {"rank of another user",
         [&] {
             return mServer.Call(kRank, Data({{"userId", victimId}, {"leaderboard", "Global"}}), attacker);
         },
         403, "PERMISSION_DENIED"},
        {"delete another user",
         [&] {
             return mServer.Call(kDelete, Data({{"userId", mVictim.uid}}), attacker);
         },
         403, "PERMISSION_DENIED"},
        {"delete with the caller's own anonymous uid misspelt",
         [&] {
             return mServer.Call(kDelete, Data({{"userId", mAttacker.uid + "x"}}), attacker);
         },
         403, "PERMISSION_DENIED"},
        {"no token", [&] { return ownPost(""); }, 401, "UNAUTHENTICATED"},
        {"malformed token", [&] { return ownPost("not.a.token"); }, 401, "UNAUTHENTICATED"},
        {"expired token",
         [&] {
             return mServer.Call(kDelete, Data({{"userId", mVictim.uid}}), expired);
         },
         401, "UNAUTHENTICATED"},
        {"forged token: the victim's uid under the attacker's signature",
         [&] {
             return mServer.Call(kDelete, Data({{"userId", mVictim.uid}}), WithSubject(attacker, mVictim.uid));
         },
         401, "UNAUTHENTICATED"},
        {"ID token for another audience", [&] { return idSignIn(devIdp.Value().Sign(otherAudience)); }, 401,
         "UNAUTHENTICATED"},
        {"expired ID token", [&] { return idSignIn(devIdp.Value().Sign(expiredClaims)); }, 401, "UNAUTHENTICATED"},
        {"ID token with a broken signature",
         [&] { return idSignIn(devIdp.Value().IssueIdToken("victim").Value() + "A"); }, 401, "UNAUTHENTICATED"},
        {"foreign uid in a data path (write)",
         [&] {
             return mServer.Post("/v1/data/set", Data({{"path", "UserData/" + victimId + "/Data"}, {"value", 1}}), attacker);
         },
         403, "PERMISSION_DENIED"},
        {"foreign uid in a data path (read)",
         [&] {
             return mServer.Post("/v1/data/get", Data({{"path", "UserData/" + victimId}}), attacker);
         },
         403, "PERMISSION_DENIED"},
        {"document written through the data tree",
         [&] {
             return mServer.Post("/v1/data/set",
                                 Data({{"path", "Leaderboard/Global/Session/1/Score/" + victimId}, {"value", 1}}),
                                 attacker);
         },
         403, "PERMISSION_DENIED"},
        {"document write endpoint", [&] { return mServer.Post("/v1/documents/write", Value::MakeObject(), attacker); },
         404, "NOT_FOUND"},
        {"oversized body", [&] { return mServer.PostText("/v1/data/set", std::string(300 * 1024, ' '), attacker); },
         413, "INVALID_ARGUMENT"},
        {"malformed JSON",
         [&] { return mServer.PostText("/v1/functions/c2Vyb2NTdGVTZWxiYWxsYWM", "{\"data\":", attacker); }, 400,
         "INVALID_ARGUMENT"},
        {"score as a string",
         [&] {
             return mServer.Call(kPost, Data({{"userId", mAttacker.playerId}, {"score", "9"}}), attacker);
         },
         400, "INVALID_ARGUMENT"},
        {"score as a real",
         [&] {
             return mServer.Call(kPost, Data({{"userId", mAttacker.playerId}, {"score", 9.5}}), attacker);
         },
         400, "INVALID_ARGUMENT"},
        {"score out of range",
         [&] {
             return mServer.Call(kPost, Data({{"userId", mAttacker.playerId}, {"score", std::int64_t{1} << 40}}),
                                 attacker);
         },
         400, "INVALID_ARGUMENT"},
        {"userId as a number",
         [&] {
             return mServer.Call(kPost, Data({{"userId", 5}, {"score", 1}}), attacker);
         },
         400, "INVALID_ARGUMENT"},
        {"data as an array", [&] { return mServer.Call(kDelete, Value::MakeArray(), attacker); }, 400,
         "INVALID_ARGUMENT"},
        {"SQL in userId",
         [&] {
             return mServer.Call(kDelete, Data({{"userId", sqlInjection}}), attacker);
         },
         403, "PERMISSION_DENIED"},
        {"SQL in a device id",
         [&] {
             return mServer.Post("/v1/auth/anonymous",
                                 Data({{"deviceId", "'; DROP TABLE account;--"}, {"deviceSecret", "0123456789abcdef"}}));
         },
         400, "INVALID_ARGUMENT"},
        {"SQL in a data path",
         [&] {
             return mServer.Post("/v1/data/get", Data({{"path", "UserData/" + sqlInjection + "/Meta"}}), attacker);
         },
         403, "PERMISSION_DENIED"},
        {"SQL in a board name",
         [&] {
             return mServer.Call(kRank, Data({{"userId", mAttacker.playerId}, {"leaderboard", sqlInjection}}),
                                 attacker);
         },
         200, ""},
        {"C0 control in a name", [&] { return namedPost("Vic\ntim"); }, 400, "INVALID_ARGUMENT"},
        {"DEL in a name", [&] { return namedPost("Vic\x7ftim"); }, 400, "INVALID_ARGUMENT"},
        {"C1 control in a name (NEL)", [&] { return namedPost("Vic\xc2\x85tim"); }, 400, "INVALID_ARGUMENT"},
        {"C1 control in a name (CSI)",
         [&] {
             return namedPost(
                 "\xc2\x9b"
                 "31mVictim");
         },
         400, "INVALID_ARGUMENT"},
        {"C1 control in a data key",
         [&] {
             return mServer.Post("/v1/data/set",
                                 Data({{"path", "UserData/" + mAttacker.playerId + "/Data"},
                                       {"value", engine::json::Parse("{\"Co\u0085in\":1}").value}}),
                                 attacker);
         },
         400, "INVALID_ARGUMENT"},
        {"unknown function", [&] { return mServer.Call("DROP TABLE", Value::MakeObject(), attacker); }, 404,
         "NOT_FOUND"},
        {"analytics flood from one address", [&] { return analyticsFlood(nullptr); }, 429, "RESOURCE_EXHAUSTED"},
        {"analytics flood stepping through the addresses of one IPv6 /64",
         [&] { return analyticsFlood([](int batch) { return "2001:db8:7:7::" + std::to_string(batch + 1); }); }, 429,
         "RESOURCE_EXHAUSTED"},
    };

    const std::string before = VictimState();
    for (const AttackRow& row : rows) {
        const Reply reply = row.attempt();
        EXPECT_EQ(reply.status, row.httpStatus) << row.name << ": " << reply.body;
        EXPECT_EQ(reply.ErrorStatus(), row.errorStatus) << row.name << ": " << reply.body;
        EXPECT_EQ(VictimState(), before) << row.name;
    }
    // Each flood stored its address's share and not one event more.
    const AnalyticsCounts counts = mServer.Instance().GetStorage().Analytics().Counts().Value();
    ASSERT_EQ(counts.events.size(), 1u);
    EXPECT_EQ(counts.events[0].second, 2 * kAnalyticsShare);
    // The attacker's own refused posts left no entry either.
    EXPECT_EQ(mServer.Rank(mAttacker, "Global").Find("rank")->AsInt64(), -1);
}

// The name holds a quote and a DROP TABLE statement. It has to come back character for character,
// and the entries table must still answer afterwards.
TEST_F(AttackTest, SqlMetacharactersInNamesAreStoredAsText) {
    const std::string name = "Robert'); DROP TABLE lb_entry;--";
    ASSERT_EQ(mServer.PostScore(mAttacker, 3, name).status, 200);
    const Value top = mServer.Top(mAttacker, "Global", "1");
    // Two entries: the victim's 7 from SetUp at position 0 and this 3 at position 1.
    ASSERT_EQ(top.Size(), 2u);
    EXPECT_EQ(top.At(1).Find("fields")->Find("Name")->AsString(), name);
    EXPECT_EQ(mServer.Rank(mVictim, "Global").Find("score")->AsInt64(), 7);
}

TEST_F(AttackTest, SecretsNeverReachTheLog) {
    // SetUp has already started the server, so it is stopped before the option changes and started
    // again with request logging on.
    mServer.Stop();
    mServer.Options().logRequests = true;
    engine::LogCapture log;
    mServer.Start();
    const Player player = mServer.SignInAnonymous({}, "a-secret-nobody-logs-1234");
    ASSERT_EQ(mServer.PostScore(player, 3).status, 200);
    Value refresh = Value::MakeObject();
    refresh.Set("refreshToken", player.refreshToken);
    ASSERT_EQ(mServer.Post("/v1/auth/refresh", refresh).status, 200);
    // Guards against an empty pass: sign-in, post and refresh make at least three request lines,
    // and without any the loop below would check nothing.
    ASSERT_GT(log.Count("[tarvelo-server] request"), 2);
    for (const auto& line : log.Lines()) {
        // Searching for the first 40 characters also catches a log line that cuts the token short
        // after them.
        EXPECT_EQ(line.text.find(player.accessToken.substr(0, 40)), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(player.refreshToken), std::string::npos) << line.text;
        // The search leaves off the ending "-1234", so a secret shortened by a few characters is
        // found as well.
        EXPECT_EQ(line.text.find("a-secret-nobody-logs"), std::string::npos) << line.text;
    }
    // The uid is allowed in the log, and this shows that the captured lines really belong to this
    // player.
    EXPECT_TRUE(log.Contains("uid=" + player.uid));
}

// The bucket holds ten tokens and refills one per second. Sign-in takes one, which leaves nine for
// thirty posts sent without a pause.
TEST(RateLimitTest, ABurstOverTheLimitIsRefusedAndChangesNothing) {
    TestServer server;
    server.Options().rateLimitPerSecond = 1;
    server.Options().rateLimitBurst = 10;
    server.Start();
    const Player player = server.SignInAnonymous();  // the first token of the bucket
    int accepted = 0, refused = 0;
    std::int64_t highestAccepted = -1;
    // Scores rise with each post, so the last accepted one is also the highest. A refused post
    // after it that was stored anyway would show up as a higher score at the end.
    for (int score = 1; score <= 30; ++score) {
        const Reply reply = server.PostScore(player, score);
        if (reply.status == 200) {
            ++accepted;
            highestAccepted = score;
        } else {
            ++refused;
            EXPECT_EQ(reply.status, 429);
            EXPECT_EQ(reply.ErrorStatus(), "RESOURCE_EXHAUSTED");
            EXPECT_TRUE(reply.headers.count("Retry-After"));
        }
    }
    EXPECT_GE(accepted, 9);
    EXPECT_LE(accepted, 12);  // a token or two may refill during the burst
    // Follows from the upper bound: thirty posts less at most twelve accepted.
    EXPECT_GE(refused, 18);
    EXPECT_EQ(server.Get("/health").status, 200);  // monitoring is not limited
    // At one token per second this wait earns at least one token; without it the rank request
    // below could be refused itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(server.Rank(player, "Global").Find("score")->AsInt64(), highestAccepted);
}

}  // namespace
}  // namespace server::testing
