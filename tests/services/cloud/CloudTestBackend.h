#pragma once
// The real backend for the cloud SDK's tests (in-process, ephemeral loopback port, temp SQLite file,
// development sign-in on, a fixed clock), and a client fixture around one cloud App whose main thread
// is the test's own: Wait pumps its dispatcher until a task completes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/json/Value.h"
#include "server/api/Server.h"
#include "server/api/ServerOptions.h"
#include "server/base/ManualClock.h"
#include "services/cloud/App.h"
#include "services/cloud/CloudTask.h"
#include "services/cloud/User.h"

namespace services::cloud::testing {

// A folder under the system's temp folder, removed with everything in it when it goes.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// Collects log lines from any thread (the SDK logs on its own); read them with Contains.
class LogLines {
public:
    LogLines();
    ~LogLines();
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    bool Contains(const std::string& text) const;

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    int mListenerId = 0;
};

struct RawReply {
    int status = 0;
    engine::json::Value json;
};

class CloudTestBackend {
public:
    // 2024-01-03 12:00:00 UTC, a Wednesday.
    static constexpr std::int64_t kStartMs = 1'704'283'200'000;

    CloudTestBackend();
    ~CloudTestBackend();

    server::ManualClock& Clock() { return mClock; }
    server::Server& Instance() { return *mServer; }
    std::string Url() const;
    void Stop();
    // Starts the stopped backend again on the same port with the same database and keys, as a server that
    // went away and came back.
    void Restart();

    // Plain HTTP to the backend, for setting up what a test needs besides the SDK under test.
    RawReply Post(const std::string& path, const engine::json::Value& body, const std::string& accessToken = {});
    RawReply Get(const std::string& path);
    // A fresh anonymous player: its access token and player id.
    struct RawPlayer {
        std::string accessToken;
        std::string playerId;
    };
    RawPlayer SignInRaw();
    // Calls a function as `player`.
    RawReply CallRaw(const RawPlayer& player, const std::string& name, const engine::json::Value& data);
    // An ID token of the development identity provider for `account`.
    std::string DevIdToken(const std::string& account);
    // The count of replies of one status class ("2xx", "4xx") on a route ("POST /v1/data/get"), from
    // /metrics.
    long MetricCount(const std::string& route, const std::string& statusClass);

private:
    TempDirectory mDirectory;
    server::ManualClock mClock;
    server::ServerOptions mOptions;
    std::unique_ptr<server::Server> mServer;
};

// One cloud App with its own data directory, a clock that starts with the backend's, and the test's
// thread as its main thread.
class CloudClient {
public:
    // `dataDirectory` empty: a fresh temp one (kept by the client).
    explicit CloudClient(const std::string& baseUrl, const std::string& dataDirectory = {},
                         std::function<void(CloudOptions&)> adjust = {});
    ~CloudClient();

    App& GetApp() { return *mApp; }
    const std::string& DataDirectory() const { return mDataDirectory; }
    void AdvanceClock(std::int64_t ms) { mNowMs.fetch_add(ms); }
    engine::MainThreadDispatcher& Dispatcher() { return mDispatcher; }

    // Signs a fresh device (or `deviceId`) in anonymously and waits; nothing on failure (a test failure too).
    std::optional<User> SignInAnonymously(const std::string& deviceId = {});

    // Runs the main-thread dispatcher until `done` holds or `seconds` pass; answers `done()`.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0);

    // Answers the task (a copy of the handle, so a temporary can be passed).
    template <class T>
    CloudTask<T> Wait(const CloudTask<T>& task, double seconds = 10.0) {
        PumpUntil([&task] { return task.IsCompleted(); }, seconds);
        return task;
    }

private:
    engine::MainThreadDispatcher mDispatcher;
    std::unique_ptr<TempDirectory> mOwnDirectory;
    std::string mDataDirectory;
    std::atomic<std::int64_t> mNowMs{CloudTestBackend::kStartMs};
    std::unique_ptr<App> mApp;
};

}  // namespace services::cloud::testing
