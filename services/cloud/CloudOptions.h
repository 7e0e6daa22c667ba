#pragma once
// How the cloud SDK is set up: where the backend is, where its files go, and its timing. The app
// fills it at start-up (see README.md: with no backend address set, app/ runs the server in-process
// on loopback and passes its URL here).
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class MainThreadDispatcher;
}

namespace services::cloud {

struct CloudOptions {
    // The backend's base URL, e.g. "http://127.0.0.1:41234" or "https://api.example.com"; endpoint
    // paths are appended to it. Empty or not an absolute http(s) URL: not configured; the readiness
    // check answers UnavailableInvalid and every call fails with Unavailable.
    std::string baseUrl;
    // The folder for the SDK's files (session tokens, device secret, activated remote configuration,
    // messaging token), written with owner-only permissions. Empty: nothing is kept across runs.
    std::string dataDirectory;
    // Where main-thread callbacks and events are queued; null: the current engine's dispatcher. Must
    // outlive the App.
    engine::MainThreadDispatcher* mainThreadDispatcher = nullptr;
    // Wall-clock time in Unix milliseconds, used for token lifetimes, fetch ages and event times;
    // empty: the system clock. Tests move it.
    std::function<std::int64_t()> clock;

    double requestTimeoutSeconds = 10.0;  // connect and read time-outs of each request
    // An access token is renewed before use once less than this is left of it (at most a tenth of
    // its lifetime); a 401 renews it too.
    double tokenRefreshMarginSeconds = 300.0;

    // Analytics: an upload starts when this many events wait (1..500, the protocol's cap per upload)
    // or this long after the oldest waiting event, and whenever the app pauses.
    int analyticsBatchSize = 50;
    double analyticsFlushSeconds = 30.0;
    // Crash log: the same rule (1..100 entries per upload); an exception is sent at once.
    int crashBatchSize = 20;
    double crashFlushSeconds = 5.0;

    // Messaging: seconds between polls for waiting messages while a message listener is registered.
    double messagingPollSeconds = 60.0;

    // When the App goes: how long uploads and requests still in flight may take before they are
    // cancelled.
    double shutdownSeconds = 1.0;
};

}  // namespace services::cloud
