#include "tests/services/cloud/CloudTestBackend.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "server/base/RandomId.h"
#include "services/cloud/Auth.h"

namespace services::cloud::testing {

using engine::json::Value;

TempDirectory::TempDirectory() {
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string, and after
    // the call it holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvelo-cloud-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    mPath = pattern;
}

TempDirectory::~TempDirectory() {
    // With an error_code, remove_all reports a file system error instead of throwing it; an
    // exception leaving a destructor would end the test process.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

LogLines::LogLines() {
    mListenerId = engine::Log::AddListener([this](engine::LogLevel, std::string_view line) {
        std::lock_guard lock(mMutex);
        mLines.emplace_back(line);
    });
}

// The listener holds a bare `this`, so it has to be gone before mLines and mMutex are. The
// destructor body runs before the members are destroyed, which gives that order.
LogLines::~LogLines() { engine::Log::RemoveListener(mListenerId); }

bool LogLines::Contains(const std::string& text) const {
    std::lock_guard lock(mMutex);
    for (const std::string& line : mLines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

namespace {

// The access-token and development sign-in keys are made once per test binary: RSA keys take a while.
const TempDirectory& SharedKeys() {
    // Built on the first call and destroyed at normal program exit, so the folder outlives a
    // backend that a test holds as a local.
    static const TempDirectory sKeys;
    return sKeys;
}

// No HTTP response gives status 0, and a body that does not parse leaves `json` at its default
// while the status is kept. A caller therefore checks the status and still looks up fields with
// care.
RawReply ToRawReply(const httplib::Result& result) {
    RawReply reply;
    if (!result) return reply;
    reply.status = result->status;
    engine::json::ParseResult parsed = engine::json::Parse(result->body);
    if (parsed) reply.json = std::move(parsed.value);
    return reply;
}

}  // namespace

CloudTestBackend::CloudTestBackend() : mClock(kStartMs) {
    server::ServerOptions& options = mOptions;
    options.host = "127.0.0.1";
    options.port = 0;
    options.databasePath = mDirectory.Path() + "/tarvelo.db";
    options.keyDirectory = SharedKeys().Path() + "/keys";
    options.devSignin = true;
    options.devIdpKeyPath = SharedKeys().Path() + "/dev-idp-key.pem";
    options.logRequests = false;
    options.rateLimitPerSecond = 0;
    options.threads = 4;
    options.clock = &mClock;
    mServer = std::make_unique<server::Server>(options);
    std::string error;
    EXPECT_TRUE(mServer->Start(&error)) << error;
}

CloudTestBackend::~CloudTestBackend() { Stop(); }

// A test may call this in the middle of its run and the destructor calls it again, so Server::Stop
// can run twice on one server. The object itself is kept, as Instance and Url dereference it.
void CloudTestBackend::Stop() {
    if (mServer) mServer->Stop();
}

void CloudTestBackend::Restart() {
    mOptions.port = mServer->Port();
    mServer->Stop();
    mServer = std::make_unique<server::Server>(mOptions);
    std::string error;
    EXPECT_TRUE(mServer->Start(&error)) << error;
}

std::string CloudTestBackend::Url() const { return "http://127.0.0.1:" + std::to_string(mServer->Port()); }

RawReply CloudTestBackend::Post(const std::string& path, const Value& body, const std::string& accessToken) {
    httplib::Client client("127.0.0.1", mServer->Port());
    httplib::Headers headers;
    if (!accessToken.empty()) headers.emplace("Authorization", "Bearer " + accessToken);
    return ToRawReply(client.Post(path, headers, body.Dump(), "application/json"));
}

RawReply CloudTestBackend::Get(const std::string& path) {
    httplib::Client client("127.0.0.1", mServer->Port());
    return ToRawReply(client.Get(path));
}

CloudTestBackend::RawPlayer CloudTestBackend::SignInRaw() {
    Value body = Value::MakeObject();
    body.Set("deviceId", server::RandomId::Hex(16));
    body.Set("deviceSecret", "device-secret-0123456789");
    const RawReply reply = Post("/v1/auth/anonymous", body);
    EXPECT_EQ(reply.status, 200);
    RawPlayer player;
    // EXPECT_EQ lets the function go on after a failure, so each field is looked up before use and
    // stays empty when the reply lacks it.
    if (const Value* token = reply.json.Find("accessToken")) player.accessToken = token->AsString();
    if (const Value* user = reply.json.Find("user"); user != nullptr && user->Find("playerId") != nullptr) {
        player.playerId = user->Find("playerId")->AsString();
    }
    return player;
}

RawReply CloudTestBackend::CallRaw(const RawPlayer& player, const std::string& name, const Value& data) {
    Value body = Value::MakeObject();
    body.Set("data", data);
    return Post("/v1/functions/" + name, body, player.accessToken);
}

std::string CloudTestBackend::DevIdToken(const std::string& account) {
    Value body = Value::MakeObject();
    body.Set("account", account);
    const RawReply reply = Post("/dev/idp/token", body);
    EXPECT_EQ(reply.status, 200);
    return reply.json.Find("idToken") ? reply.json.Find("idToken")->AsString() : std::string();
}

// Answers -1 when the server cannot be reached and 0 when no line matches, so a test can tell a
// dead backend from a route not counted yet.
long CloudTestBackend::MetricCount(const std::string& route, const std::string& statusClass) {
    httplib::Client client("127.0.0.1", mServer->Port());
    const httplib::Result result = client.Get("/metrics");
    if (!result) return -1;
    // The prefix takes in both labels and the space before the number. For "POST /v1/data/get" and
    // "2xx", a line ending in `status="2xx"} 3` leaves "3" after the prefix, and the answer is 3.
    const std::string prefix = "tarvelo_requests_total{route=\"" + route + "\",status=\"" + statusClass + "\"} ";
    std::istringstream lines(result->body);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    }
    return 0;
}

CloudClient::CloudClient(const std::string& baseUrl, const std::string& dataDirectory,
                         std::function<void(CloudOptions&)> adjust) {
    if (dataDirectory.empty()) {
        mOwnDirectory = std::make_unique<TempDirectory>();
        mDataDirectory = mOwnDirectory->Path();
    } else {
        mDataDirectory = dataDirectory;
    }
    CloudOptions options;
    options.baseUrl = baseUrl;
    options.dataDirectory = mDataDirectory;
    options.mainThreadDispatcher = &mDispatcher;
    // The App may ask for the time from its own threads while the test calls AdvanceClock, hence
    // the atomic. The lambda holds `this`, so the client must outlive the App.
    options.clock = [this] { return mNowMs.load(); };
    options.requestTimeoutSeconds = 5.0;
    // Runs after the defaults are set and before the App is built, so a test can override each of
    // them, including the data directory; DataDirectory() would still answer the one chosen above.
    if (adjust) adjust(options);
    mApp = std::make_unique<App>(options);
}

CloudClient::~CloudClient() {
    // The App goes first because it uses the dispatcher and the clock of this object. Draining the
    // queue before that would miss jobs that its shutdown adds.
    mApp.reset();
    // Main-thread jobs still queued (continuations of cancelled tasks) hold nothing of the App.
    mDispatcher.RunPending();
}

std::optional<User> CloudClient::SignInAnonymously(const std::string& deviceId) {
    const CloudTask<User> signIn =
        Wait(mApp->GetAuth().SignInAnonymouslyAsync(deviceId.empty() ? server::RandomId::Hex(16) : deviceId));
    EXPECT_TRUE(signIn.IsCompletedSuccessfully()) << signIn.Exception().ToString();
    if (!signIn.IsCompletedSuccessfully()) return std::nullopt;
    return signIn.Result();
}

// Each round runs the queue before asking `done`, since a main-thread continuation may be what
// makes it true. The deadline is looked at last, so even with `seconds` at 0 there is one full
// round, and a condition met in the final round still counts. The short sleep keeps the loop from
// taking a whole core while other threads work.
bool CloudClient::PumpUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        mDispatcher.RunPending();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace services::cloud::testing
