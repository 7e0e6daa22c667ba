#pragma once
// Internal to services/cloud: the SDK's own thread and its connection to the backend.
//
// The thread runs jobs posted from any thread, timers, and the SDK's HTTP client (engine/net), whose
// results it takes through a dispatcher of its own, so every reply, and every task the SDK completes
// from one, completes on this thread, never on the game's. Everything the services keep for their
// requests is touched on this thread only.
//
// Stop (when the App goes): hooks run first on the thread (the last uploads), then jobs and requests
// in flight get up to `shutdownSeconds` to finish; what is left is cancelled, each request's callback
// receiving a Cancelled reply, so every task still running ends as cancelled before the thread is
// joined. Requests made after that are answered Cancelled at once (in a later job).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "services/cloud/BackendReply.h"
#include "services/cloud/CloudOptions.h"

namespace engine {
class HttpClient;
}

namespace services::cloud {

class BackendConnection {
public:
    using Job = std::function<void()>;
    using ReplyCallback = std::function<void(BackendReply)>;

    explicit BackendConnection(const CloudOptions& options);
    ~BackendConnection();
    BackendConnection(const BackendConnection&) = delete;
    BackendConnection& operator=(const BackendConnection&) = delete;

    // Any thread.
    bool IsConfigured() const { return !mBaseUrl.empty(); }
    // The base URL without a trailing '/'; empty when not configured.
    const std::string& BaseUrl() const { return mBaseUrl; }
    std::int64_t NowMs() const;
    engine::MainThreadDispatcher& MainThread() const { return *mMainThread; }
    const CloudOptions& Options() const { return mOptions; }
    bool IsCurrentThread() const { return std::this_thread::get_id() == mThreadId.load(); }

    void Post(Job job);
    // Runs `job` on the SDK thread after `seconds` (steady time); answers an id for CancelTimer.
    int PostAfter(double seconds, Job job);
    void CancelTimer(int id);
    // Runs on the SDK thread when Stop begins, in the order added.
    void AddShutdownHook(Job hook);
    // Main thread (never the SDK thread). Safe to call twice.
    void Stop();

    // SDK thread only. `path` starts with '/'; the callback runs later on the SDK thread, exactly once.
    void Get(const std::string& path, std::vector<engine::HttpHeader> headers, ReplyCallback onReply);
    void PostJson(const std::string& path, const engine::json::Value& body, std::vector<engine::HttpHeader> headers,
                  ReplyCallback onReply);

private:
    using SteadyTime = std::chrono::steady_clock::time_point;
    struct Timer {
        int id;
        SteadyTime due;
        Job job;
    };
    struct InFlight {
        engine::HttpRequest request;
        ReplyCallback onReply;
    };

    void Run();
    void RunUntilStopped();
    void RunShutdown();
    // Under mMutex: moves the due timers' jobs into mJobs; answers the earliest remaining due time.
    bool TakeDueTimers(SteadyTime now, SteadyTime* next);
    std::vector<Job> TakeJobs();
    void Track(engine::HttpRequest request, ReplyCallback onReply, int id);
    void Deliver(int id, const engine::HttpResponse& response, const std::string& path);

    CloudOptions mOptions;
    std::string mBaseUrl;
    engine::MainThreadDispatcher* mMainThread;

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::vector<Job> mJobs;
    std::vector<Timer> mTimers;
    std::vector<Job> mShutdownHooks;
    int mNextTimerId = 1;
    bool mStopping = false;

    // SDK thread only.
    engine::MainThreadDispatcher mHttpDispatcher;
    std::unique_ptr<engine::HttpClient> mHttp;
    std::map<int, InFlight> mInFlight;
    int mNextRequestId = 1;
    bool mClosed = false;  // past the shutdown grace: new requests are answered Cancelled

    std::atomic<std::thread::id> mThreadId;
    std::thread mThread;  // last: starts once everything above exists
};

}  // namespace services::cloud
