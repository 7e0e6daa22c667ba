#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "server/base/RandomId.h"
#include "services/cloud/Auth.h"
#include "services/cloud/Database.h"
#include "services/cloud/Functions.h"
#include "tests/services/cloud/CloudTestBackend.h"

namespace services::cloud {
namespace {

using testing::CloudClient;
using testing::CloudTestBackend;

std::string NewDeviceId() { return server::RandomId::Hex(16); }

// Records every state report: on which thread it ran and who was signed in then.
struct StateLog {
    struct Report {
        std::thread::id thread;
        std::optional<User> user;
    };
    std::vector<Report> reports;

    // Attaching also brings a first report of the current state without any change, so tests wait
    // for one report before they cause the next. The listener captures this, so the log must stay
    // where it is once attached.
    void Attach(Auth& auth) {
        auth.AddStateChangedListener(
            [this, &auth] { reports.push_back({std::this_thread::get_id(), auth.CurrentUser()}); });
    }
};

// A dependency check: it answers from the SDK's own set-up, so a backend that is away at the start does
// not make the game give up on it for the whole run.
TEST(AppTest, ReadinessCheckAnswersFromTheSdksOwnSetUp) {
    CloudTestBackend backend;
    CloudTestBackend stopped;
    const std::string stoppedUrl = stopped.Url();
    stopped.Stop();

    const struct {
        const char* name;
        std::string baseUrl;
        DependencyStatus expected;
    } cases[] = {
        {"running backend", backend.Url(), DependencyStatus::Available},
        {"nothing listening", stoppedUrl, DependencyStatus::Available},
        {"no address", "", DependencyStatus::UnavailableInvalid},
        {"not a URL", "127.0.0.1:8080", DependencyStatus::UnavailableInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloudClient client(c.baseUrl);
        const CloudTask<DependencyStatus>& check = client.Wait(client.GetApp().CheckAndFixDependenciesAsync());
        ASSERT_TRUE(check.IsCompletedSuccessfully());
        EXPECT_EQ(check.Result(), c.expected) << DependencyStatusName(check.Result());
    }
}

// The backend away at the start, back, away mid-run and back again: each call fails while it is away and
// the next one after it is back lands, with the same App and the same session throughout.
TEST(AppTest, CallsReachTheBackendOnceItIsBackWithNoRestart) {
    CloudTestBackend backend;
    backend.Stop();
    CloudClient client(backend.Url());
    App& app = client.GetApp();
    const CloudTask<DependencyStatus>& check = client.Wait(app.CheckAndFixDependenciesAsync());
    ASSERT_TRUE(check.IsCompletedSuccessfully());
    EXPECT_EQ(check.Result(), DependencyStatus::Available);

    const std::string deviceId = NewDeviceId();
    const CloudTask<User>& away = client.Wait(app.GetAuth().SignInAnonymouslyAsync(deviceId));
    ASSERT_TRUE(away.IsFaulted());
    EXPECT_EQ(away.Exception().code, ErrorCode::Unavailable) << away.Exception().ToString();

    backend.Restart();
    const CloudTask<User>& back = client.Wait(app.GetAuth().SignInAnonymouslyAsync(deviceId));
    ASSERT_TRUE(back.IsCompletedSuccessfully()) << back.Exception().ToString();
    DatabaseReference node = app.GetDatabase().GetReference("UserData/" + back.Result().PlayerId());
    const CloudTask<void>& write = client.Wait(node.SetRawJsonValueAsync(R"({"Level":3})"));
    ASSERT_TRUE(write.IsCompletedSuccessfully()) << write.Exception().ToString();

    backend.Stop();
    const CloudTask<DataSnapshot>& readAway = client.Wait(node.GetValueAsync());
    ASSERT_TRUE(readAway.IsFaulted());
    EXPECT_EQ(readAway.Exception().code, ErrorCode::Unavailable) << readAway.Exception().ToString();
    EXPECT_TRUE(app.GetAuth().CurrentUser().has_value()) << "an unreachable backend signs nobody out";

    backend.Restart();
    const CloudTask<DataSnapshot>& readBack = client.Wait(node.GetValueAsync());
    ASSERT_TRUE(readBack.IsCompletedSuccessfully()) << readBack.Exception().ToString();
    EXPECT_EQ(readBack.Result().GetRawJsonValue(), R"({"Level":3})");
}

// Without a dispatcher in the options the App uses the current engine's: continuations run in a frame.
TEST(AppTest, ContinuesInTheEnginesDispatchPhase) {
    CloudTestBackend backend;
    // Must exist before the client, since the App picks up the engine that is current.
    engine::Engine engine;
    int ranInFrame = -1;
    int frame = 0;
    {
        // Clears the dispatcher that the test client would otherwise supply.
        CloudClient client(backend.Url(), {}, [](CloudOptions& options) { options.mainThreadDispatcher = nullptr; });
        CloudTask<DependencyStatus> check = client.GetApp().CheckAndFixDependenciesAsync();
        check.ContinueWithOnMainThread([&](const CloudTask<DependencyStatus>& done) {
            EXPECT_EQ(done.Result(), DependencyStatus::Available);
            ranInFrame = frame;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ranInFrame < 0 && std::chrono::steady_clock::now() < deadline) {
            // Counted before the step, so a continuation run inside a frame sees at least 1. Had
            // it run straight away, outside the loop, ranInFrame would be 0 and the final check
            // would fail.
            ++frame;
            engine.Step(1.0 / 60.0);
            // Gives the request time to finish on its own thread instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_GE(ranInFrame, 1);
}

TEST(AuthTest, AnonymousSignInReportsOnTheMainThread) {
    CloudTestBackend backend;
    CloudClient client(backend.Url());
    Auth& auth = client.GetApp().GetAuth();
    StateLog log;
    log.Attach(auth);
    ASSERT_TRUE(client.PumpUntil([&] { return log.reports.size() == 1; }));
    EXPECT_FALSE(log.reports[0].user.has_value()) << "a fresh data directory starts with no user";

    const std::string deviceId = NewDeviceId();
    CloudTask<User> signIn = auth.SignInAnonymouslyAsync(deviceId);
    std::thread::id completedOn;
    bool continuedOnMain = false;
    signIn.ContinueWith([&](const CloudTask<User>&) { completedOn = std::this_thread::get_id(); });
    signIn.ContinueWithOnMainThread([&](const CloudTask<User>&) {
        continuedOnMain = true;
        // One report from attaching and one from the sign-in, so code in the continuation can rely
        // on listeners having seen the new user.
        EXPECT_EQ(log.reports.size(), 2u) << "the state report runs before the task's main-thread continuation";
    });
    client.Wait(signIn);
    ASSERT_TRUE(signIn.IsCompletedSuccessfully()) << signIn.Exception().ToString();
    // The task can be complete before its main-thread continuation has run, so this needs a wait
    // of its own.
    ASSERT_TRUE(client.PumpUntil([&] { return continuedOnMain; }));

    const User& user = signIn.Result();
    EXPECT_TRUE(user.IsAnonymous());
    // An anonymous player is known by the device id, while the account still has a separate uid of
    // 28 characters.
    EXPECT_EQ(user.PlayerId(), deviceId);
    EXPECT_EQ(user.UserId().size(), 28u);
    EXPECT_TRUE(user.ProviderData().empty());
    EXPECT_NE(completedOn, std::this_thread::get_id()) << "tasks complete on the SDK's thread";
    ASSERT_EQ(log.reports.size(), 2u);
    for (const StateLog::Report& report : log.reports) EXPECT_EQ(report.thread, std::this_thread::get_id());
    ASSERT_TRUE(log.reports[1].user.has_value());
    EXPECT_EQ(log.reports[1].user->UserId(), user.UserId());

    // The device secret stays after sign-out: the same device gets the same account back.
    auth.SignOut();
    // The user is cleared inside SignOut itself; only the report to listeners comes later, with
    // the pumping below.
    EXPECT_FALSE(auth.CurrentUser().has_value()) << "sign-out takes effect at once";
    ASSERT_TRUE(client.PumpUntil([&] { return log.reports.size() == 3; }));
    EXPECT_FALSE(log.reports[2].user.has_value());
    // The same uid comes back although the session was ended, so sign-out must not erase what ties
    // the device to its account.
    const CloudTask<User>& again = client.Wait(auth.SignInAnonymouslyAsync(deviceId));
    ASSERT_TRUE(again.IsCompletedSuccessfully()) << again.Exception().ToString();
    EXPECT_EQ(again.Result().UserId(), user.UserId());
}

TEST(AuthTest, CredentialSignInThroughTheDevelopmentProvider) {
    CloudTestBackend backend;
    const struct {
        const char* providerId;
        bool apple;
    } cases[] = {{"google.com", false}, {"apple.com", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.providerId);
        CloudClient client(backend.Url());
        Auth& auth = client.GetApp().GetAuth();
        // Signs in anonymously first, so that the provider sign-in has an existing user it could
        // have been linked to.
        const CloudTask<User>& anonymous = client.Wait(auth.SignInAnonymouslyAsync(NewDeviceId()));
        ASSERT_TRUE(anonymous.IsCompletedSuccessfully());

        const std::string idToken = backend.DevIdToken("ada");
        const Credential credential = c.apple ? AppleCredential(idToken, "raw-nonce") : GoogleCredential(idToken);
        const CloudTask<User>& signIn = client.Wait(auth.SignInWithCredentialAsync(credential));
        ASSERT_TRUE(signIn.IsCompletedSuccessfully()) << signIn.Exception().ToString();
        const User& user = signIn.Result();
        EXPECT_FALSE(user.IsAnonymous());
        EXPECT_NE(user.UserId(), anonymous.Result().UserId())
            << "a provider account is never linked to the anonymous one";
        // Unlike an anonymous player, a provider account uses its uid as the player id.
        EXPECT_EQ(user.PlayerId(), user.UserId());
        ASSERT_EQ(user.ProviderData().size(), 1u);
        EXPECT_EQ(user.ProviderData()[0].ProviderId(), c.providerId);
        // The development provider's subject is the name given to DevIdToken with "dev-" in front.
        // It is the provider's id for the user and differs from the uid checked above.
        EXPECT_EQ(user.ProviderData()[0].UserId(), "dev-ada");
        EXPECT_FALSE(user.DisplayName().empty());
        ASSERT_TRUE(auth.CurrentUser().has_value());
        EXPECT_EQ(auth.CurrentUser()->UserId(), user.UserId());
    }

    // A new client with nobody signed in, so the check for no current user after each refusal
    // means something.
    CloudClient client(backend.Url());
    // A token that does not verify gives Unauthenticated; input that cannot be checked at all
    // gives InvalidArgument.
    const struct {
        const char* name;
        Credential credential;
        ErrorCode expected;
    } refused[] = {
        {"forged token", GoogleCredential("eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiJ4In0.c2ln"), ErrorCode::Unauthenticated},
        {"empty token", GoogleCredential(""), ErrorCode::InvalidArgument},
        {"unknown provider", Credential{"facebook.com", "token", {}}, ErrorCode::InvalidArgument},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const CloudTask<User>& signIn = client.Wait(client.GetApp().GetAuth().SignInWithCredentialAsync(c.credential));
        ASSERT_TRUE(signIn.IsFaulted());
        EXPECT_EQ(signIn.Exception().code, c.expected) << signIn.Exception().ToString();
        EXPECT_FALSE(client.GetApp().GetAuth().CurrentUser().has_value());
    }
}

// Reads the player's own node; succeeds only with a live access token.
bool CanReadOwnNode(CloudClient& client) {
    const std::optional<User> user = client.GetApp().GetAuth().CurrentUser();
    if (!user) return false;
    const CloudTask<DataSnapshot>& read =
        client.Wait(client.GetApp().GetDatabase().GetReference("UserData/" + user->PlayerId()).GetValueAsync());
    // Adds the error text to the test output, as the caller sees no more than false. The snapshot
    // is not inspected, so a node that was never written still counts as readable.
    if (!read.IsCompletedSuccessfully()) ADD_FAILURE() << read.Exception().ToString();
    return read.IsCompletedSuccessfully();
}

TEST(AuthTest, TokensPersistAndRenew) {
    CloudTestBackend backend;
    // Outlives every client below. Each block ends its client before the next one starts on the
    // same directory, so a remembered sign-in can only come from the stored file.
    testing::TempDirectory dataDirectory;
    std::string uid;
    {
        CloudClient client(backend.Url(), dataDirectory.Path());
        const CloudTask<User>& signIn = client.Wait(client.GetApp().GetAuth().SignInWithCredentialAsync(
            GoogleCredential(backend.DevIdToken("grace"))));
        ASSERT_TRUE(signIn.IsCompletedSuccessfully()) << signIn.Exception().ToString();
        uid = signIn.Result().UserId();
    }
    const std::string sessionFile = dataDirectory.Path() + "/cloud_session.json";
    struct stat info {};
    ASSERT_EQ(stat(sessionFile.c_str(), &info), 0);
    // The mask drops the file type bits. 0600 lets the owner read and write and shuts out everyone
    // else, which matters because the file holds tokens.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A restart within the token's life: signed in again from the stored tokens, no renewal.
    {
        CloudClient client(backend.Url(), dataDirectory.Path());
        StateLog log;
        log.Attach(client.GetApp().GetAuth());
        ASSERT_TRUE(client.PumpUntil([&] { return !log.reports.empty(); }));
        ASSERT_TRUE(log.reports[0].user.has_value()) << "the first report comes from the stored session";
        EXPECT_EQ(log.reports[0].user->UserId(), uid);
        EXPECT_FALSE(log.reports[0].user->IsAnonymous());
        EXPECT_TRUE(CanReadOwnNode(client));
        // The counts run for the backend's whole life, so the later checks expect 1, 2 and 3 and
        // not one per step.
        EXPECT_EQ(backend.MetricCount("POST /v1/auth/refresh", "2xx"), 0);

        // Two hours on for both: the client renews before use, and the backend never sees the expired token.
        backend.Clock().Advance(2 * 3600 * 1000);
        // Both clocks move 7,200,000 ms, so the client can see for itself that its token has
        // expired.
        client.AdvanceClock(2 * 3600 * 1000);
        EXPECT_TRUE(CanReadOwnNode(client));
        EXPECT_EQ(backend.MetricCount("POST /v1/auth/refresh", "2xx"), 1);
        EXPECT_EQ(backend.MetricCount("POST /v1/data/get", "4xx"), 0);

        // Two more hours for the backend only: the token is refused once, renewed, and the read sent again.
        backend.Clock().Advance(2 * 3600 * 1000);
        // The client's clock has not moved, so it sends a token it still believes in. The
        // backend's refusal is what triggers the renewal, and the caller sees just the successful
        // second read.
        EXPECT_TRUE(CanReadOwnNode(client));
        EXPECT_EQ(backend.MetricCount("POST /v1/auth/refresh", "2xx"), 2);
        EXPECT_EQ(backend.MetricCount("POST /v1/data/get", "4xx"), 1);
    }

    // A restart after the access token expired: renewed at start-up, with the refresh token rotated
    // and stored.
    backend.Clock().Advance(2 * 3600 * 1000);
    {
        const auto sixHoursOn = [](CloudOptions& options) {
            // The backend has been moved on three times by two hours, so the new client starts at
            // the same six hours. The earlier client's AdvanceClock does not carry over to this
            // one.
            options.clock = [] { return CloudTestBackend::kStartMs + 6 * 3600 * 1000; };
        };
        CloudClient client(backend.Url(), dataDirectory.Path(), sixHoursOn);
        StateLog log;
        log.Attach(client.GetApp().GetAuth());
        // The first report waits for the renewal: it already names the user, and the third refresh
        // has been counted by then.
        ASSERT_TRUE(client.PumpUntil([&] { return !log.reports.empty(); }));
        ASSERT_TRUE(log.reports[0].user.has_value());
        EXPECT_EQ(log.reports[0].user->UserId(), uid);
        EXPECT_EQ(backend.MetricCount("POST /v1/auth/refresh", "2xx"), 3);
        EXPECT_TRUE(CanReadOwnNode(client));

        client.GetApp().GetAuth().SignOut();
        ASSERT_TRUE(client.PumpUntil([&] { return log.reports.size() == 2; }));
        // Sign-out removes the stored session, which is why the next client starts with no user.
        EXPECT_FALSE(std::filesystem::exists(sessionFile));
    }

    // Signed out: the next start reports no user.
    CloudClient client(backend.Url(), dataDirectory.Path());
    StateLog log;
    log.Attach(client.GetApp().GetAuth());
    ASSERT_TRUE(client.PumpUntil([&] { return !log.reports.empty(); }));
    EXPECT_FALSE(log.reports[0].user.has_value());
}

TEST(AuthTest, ASessionTheBackendEndedSignsOut) {
    CloudTestBackend backend;
    CloudClient client(backend.Url());
    Auth& auth = client.GetApp().GetAuth();
    const CloudTask<User>& signIn = client.Wait(auth.SignInAnonymouslyAsync(NewDeviceId()));
    ASSERT_TRUE(signIn.IsCompletedSuccessfully());
    // Attached after the sign-in, and the first report is awaited, so the second report can only
    // come from the session's end.
    StateLog log;
    log.Attach(auth);
    ASSERT_TRUE(client.PumpUntil([&] { return log.reports.size() == 1; }));

    // The account goes (as from another device); its tokens stop working, and so does the renewal.
    engine::json::Value data = engine::json::Value::MakeObject();
    // The field is called userId but carries the player id, which for this anonymous account is
    // the device id.
    data.Set("userId", signIn.Result().PlayerId());
    const CloudTask<HttpsCallableResult>& removal =
        client.Wait(client.GetApp().GetFunctions().GetHttpsCallable("pqTpPGK5BFiaEWEiGwQecORq").CallAsync(data));
    ASSERT_TRUE(removal.IsCompletedSuccessfully()) << removal.Exception().ToString();

    DatabaseReference node = client.GetApp().GetDatabase().GetReference("UserData/" + signIn.Result().PlayerId());
    // The client learns of the removal through this read. The access token is refused, the renewal
    // is refused as well, and the task ends as Unauthenticated instead of trying on.
    const CloudTask<DataSnapshot>& read = client.Wait(node.GetValueAsync());
    ASSERT_TRUE(read.IsFaulted());
    EXPECT_EQ(read.Exception().code, ErrorCode::Unauthenticated);
    // The failed renewal also signs the user out locally, and listeners hear of it like any other
    // change of state.
    ASSERT_TRUE(client.PumpUntil([&] { return log.reports.size() == 2; }));
    EXPECT_FALSE(log.reports[1].user.has_value());
    EXPECT_FALSE(auth.CurrentUser().has_value());
}

TEST(AppTest, GoingAwayCancelsWhatIsInFlight) {
    // A listener that accepts connections and never answers.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    CloudTask<User> signIn;
    bool continued = false;
    const auto started = std::chrono::steady_clock::now();
    {
        CloudClient client(url, {}, [](CloudOptions& options) { options.shutdownSeconds = 0.1; });
        signIn = client.GetApp().GetAuth().SignInAnonymouslyAsync(NewDeviceId());
        signIn.ContinueWithOnMainThread([&](const CloudTask<User>&) { continued = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(signIn.IsCompleted());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_TRUE(signIn.IsCanceled());
    EXPECT_TRUE(continued) << "the continuation was queued and ran when the client pumped its dispatcher";
    close(listener);
}

}  // namespace
}  // namespace services::cloud
