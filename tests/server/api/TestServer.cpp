/*
 * Runs a real server inside the test process and talks to it over loopback HTTP. The constructor
 * fills in the options, Start builds a server from them, and requests then go through Get, Post or
 * PostText, which turn the HTTP result into a Reply. The sign-in, score, rank and query helpers
 * build their JSON bodies on top of Post and unpack the answers. Each TestServer has its own
 * folder and database, while the signing keys lie in one folder shared by the whole test binary.
 * Options must be set before Start, and requests need a running server.
 */
#include "tests/server/api/TestServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>

#include "engine/json/Parse.h"
#include "server/base/RandomId.h"

namespace server::testing {

using engine::json::Value;

namespace {

// mkdtemp creates the folder and overwrites the six X's in place, so pattern holds the real path
// afterwards.
std::string MakeTempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvelo-server-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return pattern;
}

// Removes the shared key's folder when the test binary ends.
struct SharedDirectory {
    std::string path = MakeTempDirectory();
    ~SharedDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A request that got no answer keeps status 0. A body that is not JSON leaves json at its default,
// with the text still in body, and a header sent twice keeps its last value.
Reply ToReply(const httplib::Result& result) {
    Reply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    for (const auto& [name, value] : result->headers) reply.headers[name] = value;
    engine::json::ParseResult parsed = engine::json::Parse(result->body);
    if (parsed) reply.json = std::move(parsed.value);
    return reply;
}

httplib::Headers HeadersOf(const std::string& token, const std::map<std::string, std::string>& extra) {
    httplib::Headers headers;
    // An empty token sends no Authorization header at all, which is how tests make unauthenticated
    // requests.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    for (const auto& [name, value] : extra) headers.emplace(name, value);
    return headers;
}

}  // namespace

// Gives an empty string when either "error" or its "status" is absent, so it can be called on
// successful replies too.
std::string Reply::ErrorStatus() const {
    const Value* error = json.Find("error");
    return error ? error->Find("status") ? error->Find("status")->AsString() : std::string() : std::string();
}

TestServer::TestServer() : mClock(kDefaultNowMs), mDirectory(MakeTempDirectory()) {
    mOptions.host = "127.0.0.1";
    // Port 0 lets the system choose a free port, so servers can run side by side; Port() tells
    // which one it was.
    mOptions.port = 0;
    mOptions.databasePath = mDirectory + "/tarvelo.db";
    mOptions.devSignin = true;
    mOptions.devIdpKeyPath = SharedDevKeyPath();
    mOptions.keyDirectory = SharedKeyDirectory();
    mOptions.logRequests = false;
    mOptions.rateLimitPerSecond = 0;
    mOptions.threads = 8;
    // The options point into this object, so the clock must outlive every server built from them.
    mOptions.clock = &mClock;
}

TestServer::~TestServer() {
    // The server has to stop before its folder goes, as its database lies inside.
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(mDirectory, ignored);
}

namespace {

// Created on first use and destroyed at program exit, so the folder outlives each test and is made
// only if some test needs it.
SharedDirectory& Shared() {
    static SharedDirectory sDirectory;
    return sDirectory;
}

}  // namespace

const std::string& TestServer::SharedDevKeyPath() {
    static const std::string sPath = Shared().path + "/dev-idp-key.pem";
    return sPath;
}

const std::string& TestServer::SharedKeyDirectory() {
    static const std::string sPath = Shared().path + "/keys";
    return sPath;
}

void TestServer::Start() {
    // The server is built from the options as they are now; later changes take effect with the
    // next Start or Restart.
    mServer = std::make_unique<Server>(mOptions);
    std::string error;
    ASSERT_TRUE(mServer->Start(&error)) << error;
}

void TestServer::Stop() {
    // Does nothing without a server, so a test may stop the server itself before the destructor
    // calls this again.
    if (mServer) mServer->Stop();
    mServer.reset();
}

// The folder, options and clock stay as they are; only the Server object is replaced. The port may
// change.
void TestServer::Restart() {
    Stop();
    Start();
}

int TestServer::Port() const { return mServer ? mServer->Port() : 0; }

Reply TestServer::Get(const std::string& path, const std::string& token,
                      const std::map<std::string, std::string>& headers) {
    // A new client for each request reads the port afresh, so calls keep working after a Restart.
    httplib::Client client("127.0.0.1", Port());
    return ToReply(client.Get(path, HeadersOf(token, headers)));
}

Reply TestServer::Post(const std::string& path, const Value& body, const std::string& token,
                       const std::map<std::string, std::string>& headers) {
    httplib::Client client("127.0.0.1", Port());
    return ToReply(client.Post(path, HeadersOf(token, headers), body.Dump(), "application/json"));
}

// Sends the text untouched but still labelled as JSON, so a test can post a body that Value could
// not produce.
Reply TestServer::PostText(const std::string& path, const std::string& body, const std::string& token) {
    httplib::Client client("127.0.0.1", Port());
    return ToReply(client.Post(path, HeadersOf(token, {}), body, "application/json"));
}

Reply TestServer::Call(const std::string& name, const Value& data, const std::string& token) {
    Value body = Value::MakeObject();
    body.Set("data", data);
    return Post("/v1/functions/" + name, body, token);
}

std::string TestServer::NewDeviceId() { return RandomId::Hex(16); }

namespace {

Player PlayerOf(const Reply& reply) {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value. After a failure the missing fields stay empty.
    EXPECT_EQ(reply.status, 200) << reply.body;
    Player player;
    player.accessToken = reply.json.Find("accessToken") ? reply.json.Find("accessToken")->AsString() : "";
    player.refreshToken = reply.json.Find("refreshToken") ? reply.json.Find("refreshToken")->AsString() : "";
    if (const Value* user = reply.json.Find("user")) {
        player.uid = user->Find("uid")->AsString();
        player.playerId = user->Find("playerId")->AsString();
    }
    return player;
}

}  // namespace

Player TestServer::SignInAnonymous(const std::string& deviceId, const std::string& secret) {
    Value body = Value::MakeObject();
    body.Set("deviceId", deviceId.empty() ? NewDeviceId() : deviceId);
    body.Set("deviceSecret", secret);
    return PlayerOf(Post("/v1/auth/anonymous", body));
}

// Takes two steps: the development provider issues an identity token for the account, then the
// sign-in endpoint exchanges it for a session. The provider id is sent only in the second step.
Player TestServer::SignInDev(const std::string& account, const std::string& providerId) {
    Value request = Value::MakeObject();
    request.Set("account", account);
    const Reply token = Post("/dev/idp/token", request);
    EXPECT_EQ(token.status, 200) << token.body;
    Value body = Value::MakeObject();
    body.Set("providerId", providerId);
    body.Set("idToken", token.json.Find("idToken") ? token.json.Find("idToken")->AsString() : "");
    return PlayerOf(Post("/v1/auth/idp", body));
}

Reply TestServer::PostScore(const Player& player, std::int64_t score, const std::string& name) {
    Value data = Value::MakeObject();
    data.Set("userId", player.playerId);
    data.Set("userName", name);
    data.Set("countryCode", "US");
    data.Set("score", score);
    return Call("c2Efo1EOgQRFZShlVEfpAIK", data, player.accessToken);
}

Value TestServer::Rank(const Player& player, const std::string& board) {
    Value data = Value::MakeObject();
    data.Set("leaderboard", board);
    data.Set("userId", player.playerId);
    const Reply reply = Call("a24dSaAeF5DoYiRzhQDy", data, player.accessToken);
    EXPECT_EQ(reply.status, 200) << reply.body;
    // A function's answer is wrapped as {"result": {"body": ...}}. This returns the inner body, or
    // a default Value if either layer is absent.
    const Value* result = reply.json.Find("result");
    if (!result || !result->Find("body")) return Value();
    return *result->Find("body");
}

Value TestServer::Top(const Player& reader, const std::string& board, const std::string& sessionKey, int limit) {
    Value body = Value::MakeObject();
    // Board "Global" with session "1" reads Leaderboard/Global/Session/1/Score. The descending
    // order puts the highest value at index 0.
    body.Set("collection", "Leaderboard/" + board + "/Session/" + sessionKey + "/Score");
    body.Set("orderBy", "Value");
    body.Set("direction", "DESCENDING");
    body.Set("limit", limit);
    const Reply reply = Post("/v1/documents/query", body, reader.accessToken);
    EXPECT_EQ(reply.status, 200) << reply.body;
    const Value* documents = reply.json.Find("documents");
    // Without "documents" the result is an empty array, so a size check fails cleanly in the test.
    return documents ? *documents : Value::MakeArray();
}

}  // namespace server::testing
