// HttpClient against a real loopback server: what arrives, when and on which thread, the errors,
// cancellation, and tearing down with requests in flight.
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/task/Awaitables.h"
#include "engine/task/TaskScheduler.h"
#include "tests/engine/net/TestServer.h"

namespace {
using engine::HttpClient;
using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;
using Clock = std::chrono::steady_clock;

// Each Step advances engine time by about 16.7 ms, while the loops below sleep 1 ms between steps.
// Engine time is therefore unrelated to the real-time deadlines.
constexpr double kFrame = 1.0 / 60.0;

// Steps frames until `done` holds or `seconds` of real time pass.
template <class Predicate>
bool StepUntil(engine::Engine& engine, Predicate done, double seconds = 5.0) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // The deadline is checked only after `done`, so a condition that already holds returns
        // true without a single step, and one met by the last step still counts.
        if (Clock::now() > deadline) return false;
        engine.Step(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits without stepping, so nothing is delivered meanwhile.
template <class Predicate>
bool WaitUntil(Predicate done, double seconds = 5.0) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        // The predicate must watch something other threads change, such as the dispatcher's queue
        // or BlockedCount. Waiting here for IsDone on a request still in transfer would run into
        // the time-out, because completion needs a Step.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Two workers are few enough that a dozen requests have to queue. The 16 KiB limit lies between
// the 64 KiB of /big, which must be refused, and the small bodies of the other routes, which must
// pass.
engine::HttpClientSettings FixtureSettings() {
    engine::HttpClientSettings settings;
    settings.workerCount = 2;
    settings.maxBodyBytes = 16 * 1024;
    return settings;
}

// Member order matters: the client is built from the engine's dispatcher, so the engine comes
// first. Destruction runs in reverse, so the client goes first, then the server, and the engine
// last.
class HttpClientTest : public ::testing::Test {
protected:
    engine::Engine mEngine;
    nettest::TestServer mServer;
    HttpClient mClient{mEngine.Dispatcher(), FixtureSettings()};
};

TEST_F(HttpClientTest, GetTextArrivesOnTheMainThreadDuringStepOnly) {
    int calls = 0;
    bool onMainThread = false;
    HttpResponse seen;
    const auto mainThread = std::this_thread::get_id();
    HttpRequest request = mClient.GetText(mServer.Url("/hello"), [&](const HttpResponse& response) {
        ++calls;
        onMainThread = std::this_thread::get_id() == mainThread;
        seen = response;
    });

    // The transfer finishes on a worker; without a frame nothing is delivered.
    ASSERT_TRUE(WaitUntil([&] { return mEngine.Dispatcher().PendingCount() == 1; }));
    // A pending count of 1 shows that the result is already queued, yet the handle still looks
    // untouched. Handle and callback change together at delivery, so code on the main thread
    // cannot see a request finish halfway through a frame.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.Status(), 0);
    // The client counts a request as pending until it is delivered, not just until its transfer
    // ends.
    EXPECT_EQ(mClient.PendingCount(), 1u);

    mEngine.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    ASSERT_TRUE(request.IsDone());
    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.Status(), 200);
    EXPECT_EQ(request.Body(), "hello, tarvelo");
    // GetText fills Body and leaves Bytes empty; GetBytes does the reverse.
    EXPECT_TRUE(request.Bytes().empty());
    // The server sends this header as "X-Probe", so the lookup has to ignore case.
    EXPECT_EQ(request.Response().FindHeader("x-probe"), "1");
    EXPECT_EQ(seen.body, "hello, tarvelo");
    EXPECT_EQ(mClient.PendingCount(), 0u);

    // A second frame shows that the delivery was consumed and does not repeat.
    mEngine.Step(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, GetBytesKeepsEveryByte) {
    HttpRequest request = mClient.GetBytes(mServer.Url("/bytes"));
    ASSERT_TRUE(StepUntil(mEngine, [&] { return request.IsDone(); }));
    ASSERT_TRUE(request.Succeeded()) << request.ErrorText();
    EXPECT_EQ(request.Response().FindHeader("Content-Type"), "image/png");
    EXPECT_TRUE(request.Body().empty());
    ASSERT_EQ(request.Bytes().size(), 256u);
    // Running through 0 to 255 covers NUL, CR, LF and the values above 127, so truncation at a
    // zero byte, line-ending conversion or sign extension would each fail here.
    for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(request.Bytes()[i], i);
}

TEST_F(HttpClientTest, PostJsonSendsTheBodyAndHeaders) {
    engine::HttpRequestOptions options;
    options.headers.push_back({"Authorization", "Bearer token-123"});
    const std::string json = R"({"data":{"userId":"abc","value":12}})";
    // The empty braces pass no callback; the result is read from the handle alone.
    HttpRequest request = mClient.PostJson(mServer.Url("/echo"), json, {}, options);
    ASSERT_TRUE(StepUntil(mEngine, [&] { return request.IsDone(); }));
    ASSERT_TRUE(request.Succeeded()) << request.ErrorText();
    EXPECT_EQ(request.Body(), json);
    EXPECT_EQ(request.Response().FindHeader("X-Echo-Authorization"), "Bearer token-123");
    // The options set no Content-Type, so this value comes from PostJson itself.
    EXPECT_EQ(request.Response().FindHeader("X-Echo-Content-Type"), "application/json");
}

TEST_F(HttpClientTest, ErrorStatusesArriveAsResponses) {
    // An answer with any of these statuses is a completed exchange: Error stays None and only
    // Succeeded turns false. The 301 also shows that a redirect status is handed to the caller as
    // it is.
    for (int status : {301, 404, 500}) {
        SCOPED_TRACE(status);
        HttpRequest request = mClient.GetText(mServer.Url("/status/" + std::to_string(status)));
        ASSERT_TRUE(StepUntil(mEngine, [&] { return request.IsDone(); }));
        EXPECT_EQ(request.Error(), HttpError::None);
        EXPECT_EQ(request.Status(), status);
        EXPECT_FALSE(request.Succeeded());
        EXPECT_EQ(request.Body(), "status " + std::to_string(status));
    }
}

TEST_F(HttpClientTest, TransportFailuresArriveAsErrors) {
    struct Case {
        const char* name;
        std::string url;
        engine::HttpRequestOptions options;
        HttpError expected;
    };
    engine::HttpRequestOptions shortRead;
    // Far below the 10 s that /block holds its response, so the client has to give up first.
    shortRead.readTimeoutSeconds = 0.3;
    engine::HttpRequestOptions badHeader;
    // Written out unchanged, the CR LF would end this header and start a second one, so the
    // request must be refused.
    badHeader.headers.push_back({"X-Evil", "a\r\nX-Injected: 1"});
    const std::vector<Case> cases = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(nettest::UnusedLoopbackPort()) + "/", {},
         HttpError::Connect},
        {"read time-out", mServer.Url("/block"), shortRead, HttpError::Timeout},
        {"body over the limit", mServer.Url("/big"), {}, HttpError::BodyTooLarge},
        {"not http", "ftp://127.0.0.1/file", {}, HttpError::InvalidRequest},
        {"no host", "http:///path", {}, HttpError::InvalidRequest},
        {"line break in a header", mServer.Url("/hello"), badHeader, HttpError::InvalidRequest},
    };
    // The cases run one after another on the same client, so each one also shows that the failure
    // before it left the client usable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        HttpError seen = HttpError::None;
        const auto start = Clock::now();
        HttpRequest request = mClient.GetText(c.url, [&](const HttpResponse& r) {
            ++calls;
            seen = r.error;
        }, c.options);
        ASSERT_TRUE(StepUntil(mEngine, [&] { return request.IsDone(); }));
        // The bound catches a failure that is only reported after some longer default time-out has
        // run out.
        EXPECT_LT(SecondsSince(start), 3.0);
        EXPECT_EQ(request.Error(), c.expected) << request.ErrorText();
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(calls, 1);
        // Status stays 0 even for /big, where the server did answer with a response, so a nonzero
        // status implies that no transport error occurred. The part of the body already read is
        // not exposed either.
        EXPECT_EQ(request.Status(), 0);
        EXPECT_FALSE(request.Succeeded());
        EXPECT_FALSE(request.ErrorText().empty());
        EXPECT_TRUE(request.Body().empty());
    }
}

TEST_F(HttpClientTest, QueuesMoreRequestsThanWorkers) {
    std::vector<HttpRequest> requests;
    int calls = 0;
    // Twelve requests on two workers leave most of them waiting for a free one. The plain int
    // counter needs no lock, because the callbacks run inside Step on this thread.
    for (int i = 0; i < 12; ++i) {
        requests.push_back(mClient.GetText(mServer.Url("/hello"), [&](const HttpResponse&) { ++calls; }));
    }
    ASSERT_TRUE(StepUntil(mEngine, [&] { return calls == 12; }));
    // The handles keep their results after their callbacks have run.
    for (const HttpRequest& request : requests) EXPECT_EQ(request.Body(), "hello, tarvelo");
}

// `url` is taken by value, so the coroutine frame owns its copy across the suspension. `client`
// and `body` are only referred to, so the caller must keep both alive until the task ends.
engine::Task FetchInTask(HttpClient& client, std::string url, std::string* body) {
    HttpRequest request = client.GetText(url);
    // A named awaiter: g++ 12 destroys a temporary operand of co_await twice, which a predicate
    // holding a shared handle does not survive.
    auto done = engine::WaitUntil([request] { return request.IsDone(); });
    // The task resumes from a frame once the predicate holds, so the body is read only after
    // delivery.
    co_await done;
    *body = request.Body();
}

TEST_F(HttpClientTest, FrameTaskWaitsForTheResult) {
    // The scheduler is installed before the task starts, so the frames stepped below can resume
    // it.
    engine::TaskScheduler::Install(mEngine);
    std::string body;
    engine::TaskHandle task = engine::StartTask(nullptr, FetchInTask(mClient, mServer.Url("/hello"), &body));
    ASSERT_TRUE(StepUntil(mEngine, [&] { return !task.IsRunning(); }));
    EXPECT_EQ(body, "hello, tarvelo");
}

TEST(HttpClientCancel, CancelledRequestsNeverCallBackAndFreeTheirWorker) {
    engine::Engine engine;
    nettest::TestServer server;
    engine::HttpClientSettings settings;
    // With a single worker, the blocked transfer keeps the second request in the queue, and a
    // worker that was not freed would stall the third.
    settings.workerCount = 1;
    HttpClient client(engine.Dispatcher(), settings);

    int cancelledCalls = 0;
    HttpRequest inFlight = client.GetText(server.Url("/block"), [&](const HttpResponse&) { ++cancelledCalls; });
    // Waiting for the server to hold the request makes sure the cancel hits a running transfer and
    // not one that has yet to start.
    ASSERT_TRUE(WaitUntil([&] { return server.BlockedCount() == 1; }));
    HttpRequest queued = client.GetText(server.Url("/hello"), [&](const HttpResponse&) { ++cancelledCalls; });

    // The queued request is cancelled first. In the other order, the freed worker could pick it up
    // before its own cancel arrived.
    queued.Cancel();
    inFlight.Cancel();
    // No frame has been stepped since the cancels, so the handles must report the cancellation at
    // once.
    for (const HttpRequest* request : {&inFlight, &queued}) {
        EXPECT_TRUE(request->IsDone());
        EXPECT_TRUE(request->IsCancelled());
        EXPECT_EQ(request->Error(), HttpError::Cancelled);
        EXPECT_FALSE(request->Succeeded());
    }

    // The one worker was held by the blocked transfer; cancelling aborts it, so the next request
    // completes long before the 10 s read time-out.
    const auto start = Clock::now();
    HttpRequest next = client.GetText(server.Url("/hello"));
    ASSERT_TRUE(StepUntil(engine, [&] { return next.IsDone(); }));
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_TRUE(next.Succeeded());

    // Releasing the handler and stepping 30 frames gives a late delivery the chance to show up
    // before the count is checked.
    server.ReleaseBlocked();
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(HttpClientCancel, CancellingAStalledUploadIsSafe) {
    engine::Engine engine;
    nettest::SilentListener listener;
    engine::HttpClientSettings settings;
    settings.workerCount = 1;
    HttpClient client(engine.Dispatcher(), settings);
    // Far more than the loopback socket buffers hold, so the worker is stuck writing when cancelled;
    // the aborted write must come back as an error, not as a SIGPIPE that ends the process.
    HttpRequest upload = client.PostJson("http://127.0.0.1:" + std::to_string(listener.Port()) + "/",
                                         std::string(64u << 20, ' '));
    // Gives the worker time to connect and fill the buffers with part of the 64 MiB body, so that
    // the cancel finds it inside a write.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    upload.Cancel();

    // The next request needs the same single worker, so its success shows that the stalled write
    // ended and the process survived.
    nettest::TestServer server;
    HttpRequest next = client.GetText(server.Url("/hello"));
    ASSERT_TRUE(StepUntil(engine, [&] { return next.IsDone(); }));
    EXPECT_TRUE(next.Succeeded()) << next.ErrorText();
}

// Run in a fresh process: an httplib server made by another test ignores SIGPIPE process-wide,
// which would hide the fault.
TEST(HttpClientDeathTest, AServerHangingUpDuringAnUploadIsAnErrorNotASignal) {
    // The "threadsafe" style runs the test binary again for the child instead of only forking. An
    // ignored signal stays ignored across that, so the child also resets SIGPIPE to its default
    // before it opens any connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the upload finished with HttpError::Transfer. A wrong error
    // or a time-out gives 1, and death by SIGPIPE is no normal exit, so each of these fails the
    // expectation.
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL);
            engine::Engine engine;
            nettest::HangUpListener listener;
            HttpClient client(engine.Dispatcher());
            HttpRequest upload = client.PostJson("http://127.0.0.1:" + std::to_string(listener.Port()) + "/",
                                                 std::string(64u << 20, ' '));
            const bool done = StepUntil(engine, [&] { return upload.IsDone(); });
            std::exit(done && upload.Error() == HttpError::Transfer ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HttpClientTeardown, DestroyingTheClientWithRequestsInFlightCallsNothingBack) {
    engine::Engine engine;
    nettest::TestServer server;
    int calls = 0;
    std::vector<HttpRequest> requests;
    // Held by pointer so that it can be destroyed in mid-test while engine, server and handles
    // live on. The default settings must give at least two workers, or the wait for two blocked
    // requests times out.
    auto client = std::make_unique<HttpClient>(engine.Dispatcher());
    auto count = [&calls](const HttpResponse&) { ++calls; };
    // One finished, its delivery waiting for a frame; two in transfer; three queued.
    requests.push_back(client->GetText(server.Url("/hello"), count));
    ASSERT_TRUE(WaitUntil([&] { return engine.Dispatcher().PendingCount() == 1; }));
    requests.push_back(client->GetText(server.Url("/block"), count));
    requests.push_back(client->GetText(server.Url("/block"), count));
    ASSERT_TRUE(WaitUntil([&] { return server.BlockedCount() == 2; }));
    for (int i = 0; i < 3; ++i) requests.push_back(client->PostJson(server.Url("/echo"), "{}", count));

    // The client goes while the server still holds both transfers.
    const auto start = Clock::now();
    client.reset();
    // The server would hold both transfers for 10 s, so a quick return means the destructor
    // aborted them instead of waiting.
    EXPECT_LT(SecondsSince(start), 2.0);
    // The first request's delivery was already in the dispatcher when the client went. These
    // frames run whatever is left there, which must not reach the callback.
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);
    EXPECT_EQ(calls, 0);
    // This includes the first request: its transfer had succeeded, but without a delivery it still
    // ends as Cancelled.
    for (const HttpRequest& request : requests) {
        EXPECT_TRUE(request.IsCancelled());
        EXPECT_EQ(request.Error(), HttpError::Cancelled);
    }
}

TEST(HttpClientTeardown, AnInstalledClientGoesWithItsEngine) {
    nettest::TestServer server;
    // Declared outside the block so that the handle outlives both engine and client and can still
    // be queried.
    HttpRequest request;
    const auto start = Clock::now();
    {
        engine::Engine engine;
        HttpClient& client = HttpClient::Install(engine);
        EXPECT_EQ(HttpClient::Find(), &client);
        // A second Install on the same engine returns the existing client.
        EXPECT_EQ(&HttpClient::Install(engine), &client);
        request = client.GetText(server.Url("/block"), [](const HttpResponse&) { ADD_FAILURE() << "called back"; });
        ASSERT_TRUE(WaitUntil([&] { return server.BlockedCount() == 1; }));
    }
    // The time covers the whole block, including the engine's destruction with a transfer still
    // held by the server.
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_EQ(HttpClient::Find(), nullptr);
    EXPECT_TRUE(request.IsCancelled());
}

}  // namespace
