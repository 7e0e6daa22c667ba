/*
 * Runs the SDK's own thread: a loop that executes posted jobs and due timers, then takes finished
 * HTTP results from a private dispatcher and hands each to its waiting callback as a BackendReply.
 * Other threads reach it through the queues under mMutex and a wake-up; the request map and the
 * closed flag have no lock because only the SDK thread touches them. A request is sent, tracked
 * under an id, and ended by whichever comes first, its result or the shutdown, which removes the
 * entry. Stopping leaves the main loop, runs the hooks, waits out the grace period, cancels the
 * rest and joins.
 */
#include "services/cloud/BackendConnection.h"

#include <algorithm>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "engine/json/Writer.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"

namespace services::cloud {
namespace {

using engine::json::Value;

// While replies are awaited the thread looks at its HTTP dispatcher this often: the HTTP client's
// workers queue results there without waking anyone. Idle, the thread sleeps until a job or timer.
constexpr auto kHttpPollInterval = std::chrono::milliseconds(1);

// Request paths start with '/', so the base must not end in one. A target of "/api/?v=1" is cut at
// the '?' to "/api/" and then loses its slash, leaving origin plus "/api". Empty or unparsable
// text gives an empty base, which IsConfigured reads as no backend.
std::string NormalizedBaseUrl(const std::string& text) {
    if (text.empty()) return {};
    const std::optional<engine::Url> url = engine::Url::Parse(text);
    if (!url) {
        engine::Log::Error("[CloudApp]>>the backend address is not an absolute http(s) URL; cloud calls will fail");
        return {};
    }
    std::string base = url->Origin() + url->target;
    const std::size_t query = base.find('?');
    if (query != std::string::npos) base.resize(query);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// The returned dispatcher is borrowed, so it must outlive the connection. The Engine is consulted
// only when the options name no dispatcher, which lets the SDK run without one.
engine::MainThreadDispatcher* ResolveMainThread(const CloudOptions& options) {
    if (options.mainThreadDispatcher != nullptr) return options.mainThreadDispatcher;
    TV_ASSERT(engine::Engine::HasCurrent(),
              "give CloudOptions::mainThreadDispatcher, or create the Engine before the cloud App");
    return &engine::Engine::Current().Dispatcher();
}

// An httpStatus left at 0 tells callers that no HTTP reply arrived; BatchUploader relies on that
// when it decides whether to retry.
BackendReply Failure(ErrorCode code, std::string message, int httpStatus = 0) {
    BackendReply reply;
    reply.httpStatus = httpStatus;
    reply.error = CloudException{code, std::move(message), httpStatus};
    return reply;
}

BackendReply ToReply(const engine::HttpResponse& response, const std::string& path) {
    switch (response.error) {
        case engine::HttpError::None: break;
        case engine::HttpError::Cancelled: return Failure(ErrorCode::Cancelled, "the request was cancelled");
        case engine::HttpError::Timeout:
            return Failure(ErrorCode::DeadlineExceeded, "the backend did not answer " + path + " in time");
        default:
            return Failure(ErrorCode::Unavailable, std::string("the backend is unreachable (") +
                                                       engine::HttpErrorName(response.error) + ")");
    }
    BackendReply reply;
    reply.httpStatus = response.status;
    engine::json::ParseResult parsed;
    // A body that fails to parse is not yet an error: for a 304 or a failed status the HTTP status
    // alone is enough, and only a 2xx needs valid JSON.
    if (!response.body.empty()) parsed = engine::json::Parse(response.body);
    if (parsed) reply.json = std::move(parsed.value);

    // Tested before Succeeded because 304 lies outside the 2xx range, yet callers must see it as a
    // good outcome.
    if (response.status == 304) {
        reply.ok = true;
        return reply;
    }
    if (response.Succeeded()) {
        if (!response.body.empty() && !parsed) {
            return Failure(ErrorCode::Internal, "the backend's reply to " + path + " is not JSON", response.status);
        }
        reply.ok = true;
        return reply;
    }
    // The HTTP status supplies a fallback code and text, each replaced separately when the body's
    // "error" object has a string for it. A 502 with an HTML body therefore reads "HTTP 502 from"
    // plus the path, while a JSON error keeps the backend's own wording.
    ErrorCode code = ErrorCodeFromHttpStatus(response.status);
    std::string message = "HTTP " + std::to_string(response.status) + " from " + path;
    if (const Value* error = reply.json.Find("error")) {
        if (const Value* status = error->Find("status"); status != nullptr && status->IsString()) {
            code = ErrorCodeFromName(status->AsStringView());
        }
        if (const Value* text = error->Find("message"); text != nullptr && text->IsString()) {
            message = text->AsString();
        }
    }
    reply.error = CloudException{code, std::move(message), response.status};
    return reply;
}

}  // namespace

BackendConnection::BackendConnection(const CloudOptions& options)
    : mOptions(options), mBaseUrl(NormalizedBaseUrl(options.baseUrl)), mMainThread(ResolveMainThread(options)) {
    // Started in the body, once the options, base URL and dispatcher are set, because Run reads
    // them at once.
    mThread = std::thread([this] { Run(); });
}

BackendConnection::~BackendConnection() { Stop(); }

// Wall-clock time unless the options bring a clock, so it can jump. Timers and the shutdown
// deadline use the steady clock instead and are unaffected.
std::int64_t BackendConnection::NowMs() const {
    if (mOptions.clock) return mOptions.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void BackendConnection::Post(Job job) {
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(std::move(job));
    }
    mWake.notify_one();
}

// A negative delay counts as zero, so the job runs on the thread's next pass, never inside this
// call. Ids start at 1.
int BackendConnection::PostAfter(double seconds, Job job) {
    const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, seconds)));
    int id = 0;
    {
        std::lock_guard lock(mMutex);
        id = mNextTimerId++;
        mTimers.push_back({id, std::chrono::steady_clock::now() + delay, std::move(job)});
    }
    mWake.notify_one();
    return id;
}

// Works only while the timer is still waiting. Once TakeDueTimers has moved its job into mJobs the
// id matches nothing and the job runs anyway.
void BackendConnection::CancelTimer(int id) {
    std::lock_guard lock(mMutex);
    std::erase_if(mTimers, [id](const Timer& timer) { return timer.id == id; });
}

void BackendConnection::AddShutdownHook(Job hook) {
    std::lock_guard lock(mMutex);
    mShutdownHooks.push_back(std::move(hook));
}

void BackendConnection::Stop() {
    TV_ASSERT(!IsCurrentThread(), "the cloud App was destroyed from a cloud callback; destroy it on the main thread");
    {
        std::lock_guard lock(mMutex);
        // Set under the mutex so that the thread cannot miss it between testing the flag and going
        // to sleep.
        mStopping = true;
    }
    mWake.notify_one();
    // After the first join the thread is no longer joinable, so a second call, such as the
    // destructor's after an explicit Stop, passes straight through.
    if (mThread.joinable() && !IsCurrentThread()) mThread.join();
}

void BackendConnection::Run() {
    // Stored before any job runs, since the thread checks in Get and PostJson compare against it.
    mThreadId.store(std::this_thread::get_id());
    engine::HttpClientSettings settings;
    settings.workerCount = 2;
    settings.connectTimeoutSeconds = mOptions.requestTimeoutSeconds;
    settings.readTimeoutSeconds = mOptions.requestTimeoutSeconds;
    mHttp = std::make_unique<engine::HttpClient>(mHttpDispatcher, settings);
    RunUntilStopped();
    RunShutdown();
    // Cancels nothing by now: every request was delivered or cancelled above.
    mHttp.reset();
    mHttpDispatcher.RunPending();
}

// Writes *next only when a timer remains, so the caller must check the result before reading it.
// With timers due at 5 and 9 and now at 6, the first job moves to mJobs, *next becomes 9 and the
// answer is true.
bool BackendConnection::TakeDueTimers(SteadyTime now, SteadyTime* next) {
    bool hasNext = false;
    for (auto timer = mTimers.begin(); timer != mTimers.end();) {
        if (timer->due <= now) {
            mJobs.push_back(std::move(timer->job));
            timer = mTimers.erase(timer);
            continue;
        }
        if (!hasNext || timer->due < *next) *next = timer->due;
        hasNext = true;
        ++timer;
    }
    return hasNext;
}

std::vector<BackendConnection::Job> BackendConnection::TakeJobs() {
    std::vector<Job> jobs;
    std::lock_guard lock(mMutex);
    jobs.swap(mJobs);
    return jobs;
}

void BackendConnection::RunUntilStopped() {
    for (;;) {
        std::vector<Job> jobs;
        {
            std::unique_lock lock(mMutex);
            for (;;) {
                if (mStopping) return;
                SteadyTime next;
                const bool hasTimer = TakeDueTimers(std::chrono::steady_clock::now(), &next);
                if (!mJobs.empty()) break;
                if (!mInFlight.empty()) {
                    const SteadyTime poll = std::chrono::steady_clock::now() + kHttpPollInterval;
                    // Leaves the inner loop even with no job, because the wait may have ended for
                    // an HTTP result that only RunPending below can collect. A timer due sooner
                    // than the poll shortens the wait.
                    mWake.wait_until(lock, hasTimer ? std::min(poll, next) : poll);
                    break;
                }
                if (hasTimer) {
                    mWake.wait_until(lock, next);
                } else {
                    mWake.wait(lock);
                }
            }
            jobs.swap(mJobs);
        }
        // Runs without the mutex, since jobs may call Post, PostAfter or CancelTimer, which lock
        // it. Jobs posted meanwhile go to the next pass.
        for (Job& job : jobs) job();
        mHttpDispatcher.RunPending();
    }
}

void BackendConnection::RunShutdown() {
    std::vector<Job> hooks;
    {
        std::lock_guard lock(mMutex);
        hooks.swap(mShutdownHooks);
        // Jobs of timers still waiting are discarded, not run early. Work that must happen before
        // the end belongs in a shutdown hook.
        mTimers.clear();
    }
    // mClosed is still false here, so requests made by hooks are really sent and share the grace
    // period below.
    for (Job& hook : hooks) hook();

    const auto grace = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, mOptions.shutdownSeconds)));
    const SteadyTime deadline = std::chrono::steady_clock::now() + grace;
    for (;;) {
        std::vector<Job> jobs = TakeJobs();
        for (Job& job : jobs) job();
        mHttpDispatcher.RunPending();
        // A round that ran jobs is followed by another, because those jobs may have posted more or
        // started requests.
        if (jobs.empty() && mInFlight.empty()) break;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kHttpPollInterval);
    }

    // What is still running is cancelled: its callback hears Cancelled, so its task ends. A callback
    // may make a new request or post a job; those end the same way on the next round.
    mClosed = true;
    for (;;) {
        std::map<int, InFlight> inFlight;
        // Emptying mInFlight before the callbacks run means a result that still arrives finds no
        // entry in Deliver and is ignored, so no callback hears twice.
        inFlight.swap(mInFlight);
        for (auto& [id, entry] : inFlight) {
            entry.request.Cancel();
            entry.onReply(Failure(ErrorCode::Cancelled, "the cloud SDK was shut down"));
        }
        std::vector<Job> jobs = TakeJobs();
        for (Job& job : jobs) job();
        if (jobs.empty() && inFlight.empty() && mInFlight.empty()) break;
    }
}

void BackendConnection::Track(engine::HttpRequest request, ReplyCallback onReply, int id) {
    mInFlight.emplace(id, InFlight{std::move(request), std::move(onReply)});
}

// The entry is erased and the callback moved out before it is called, because the callback may
// start another request and so change mInFlight.
void BackendConnection::Deliver(int id, const engine::HttpResponse& response, const std::string& path) {
    auto found = mInFlight.find(id);
    if (found == mInFlight.end()) return;
    ReplyCallback onReply = std::move(found->second.onReply);
    mInFlight.erase(found);
    onReply(ToReply(response, path));
}

void BackendConnection::Get(const std::string& path, std::vector<engine::HttpHeader> headers, ReplyCallback onReply) {
    TV_ASSERT(IsCurrentThread(), "BackendConnection::Get runs on the SDK thread: Post the call");
    // The closed state is tested first, so after shutdown callers hear Cancelled even when no
    // address was set.
    if (mClosed || !IsConfigured()) {
        BackendReply failure = mClosed ? Failure(ErrorCode::Cancelled, "the cloud SDK was shut down")
                                       : Failure(ErrorCode::Unavailable, "no backend address is set");
        // Posted rather than called directly, so the callback never runs before Get has returned
        // and callers can finish updating their own state first.
        Post([onReply = std::move(onReply), failure = std::move(failure)] { onReply(failure); });
        return;
    }
    const int id = mNextRequestId++;
    engine::HttpRequestOptions options;
    options.headers = std::move(headers);
    engine::HttpRequest request = mHttp->GetText(
        mBaseUrl + path, [this, id, path](const engine::HttpResponse& response) { Deliver(id, response, path); },
        std::move(options));
    // Tracking after sending loses no reply: results wait in mHttpDispatcher, which this same
    // thread empties only after the current job returns.
    Track(std::move(request), std::move(onReply), id);
}

void BackendConnection::PostJson(const std::string& path, const Value& body, std::vector<engine::HttpHeader> headers,
                                 ReplyCallback onReply) {
    TV_ASSERT(IsCurrentThread(), "BackendConnection::PostJson runs on the SDK thread: Post the call");
    if (mClosed || !IsConfigured()) {
        BackendReply failure = mClosed ? Failure(ErrorCode::Cancelled, "the cloud SDK was shut down")
                                       : Failure(ErrorCode::Unavailable, "no backend address is set");
        Post([onReply = std::move(onReply), failure = std::move(failure)] { onReply(failure); });
        return;
    }
    // The lambda carries the id instead of the callback, so Deliver can tell a live request from
    // one that shutdown has already answered.
    const int id = mNextRequestId++;
    engine::HttpRequestOptions options;
    options.headers = std::move(headers);
    engine::HttpRequest request = mHttp->PostJson(
        mBaseUrl + path, engine::json::Dump(body),
        [this, id, path](const engine::HttpResponse& response) { Deliver(id, response, path); }, std::move(options));
    Track(std::move(request), std::move(onReply), id);
}

}  // namespace services::cloud
