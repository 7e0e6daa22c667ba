/*
 * Runs HTTP requests on worker threads and hands their results to the main thread's dispatcher.
 * Submit records the request's shared state in the outstanding list and puts a Job on the queue; a
 * worker in WorkerLoop takes the job, Perform does the blocking transfer, and a closure enqueued
 * on the dispatcher delivers the response to that state. The mutex guards the queue and the
 * stopping flag, while the outstanding list belongs to the main thread and takes no lock.
 * Certificates are loaded before the workers start, and the destructor cancels, stops and joins
 * before it frees them.
 */
#include "engine/net/HttpClient.h"

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/net/HttpRequestState.h"
#include "engine/net/Url.h"

namespace engine {

namespace {
constexpr int kMaxWorkers = 8;

using SteadyClock = std::chrono::steady_clock;

struct Timeout {
    time_t seconds;
    time_t microseconds;
};

// Splits seconds into the whole and fractional parts httplib takes: 2.5 becomes 2500000
// microseconds, then {2, 500000}. The floor of a millisecond keeps a zero or negative setting from
// becoming a zero time-out.
Timeout ToTimeout(double seconds) {
    const auto total = static_cast<std::int64_t>(std::max(seconds, 0.001) * 1.0e6);
    return {static_cast<time_t>(total / 1000000), static_cast<time_t>(total % 1000000)};
}

// A line break inside a header would end its line early and turn the rest into a header of its
// own, so Perform refuses such requests before connecting.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Builds a fresh response, so a body partly received before the failure is not passed on.
HttpResponse Failure(HttpError error, std::string text) {
    HttpResponse response;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}
}  // namespace

struct HttpClient::Impl {
    // Holds its own copies of the URL, body and options, so the caller's may go as soon as Submit
    // returns. The state is shared with the outstanding list and the request's handle.
    struct Job {
        Kind kind;
        std::string url;
        std::string body;
        HttpRequestOptions options;
        std::shared_ptr<HttpRequestState> state;
    };

    Impl(MainThreadDispatcher& dispatcherIn, HttpClientSettings settingsIn)
        : dispatcher(dispatcherIn), settings(std::move(settingsIn)) {}

    void LoadExtraCertificates();
    void WorkerLoop();
    HttpResponse Perform(const Job& job);

    MainThreadDispatcher& dispatcher;
    HttpClientSettings settings;
    // One reference to each certificate is owned here and released by the destructor.
    std::vector<X509*> extraCertificates;  // read-only once the workers run

    std::mutex mutex;
    // Signalled once for each queued job, and to all the workers at shutdown.
    std::condition_variable wake;
    std::deque<Job> queue;
    bool stopping = false;
    std::vector<std::thread> workers;

    // Main thread only: every request not yet known to be done, so the destructor can cancel it.
    std::vector<std::shared_ptr<HttpRequestState>> outstanding;
};

// Reads the PEM blocks one after another until a read fails, normally at the end of the text, and
// keeps the certificates read up to then. The BIO reads straight from the settings string, which
// stays in place meanwhile.
void HttpClient::Impl::LoadExtraCertificates() {
    if (settings.extraCaCertificatesPem.empty()) return;
    BIO* bio = BIO_new_mem_buf(settings.extraCaCertificatesPem.data(),
                               static_cast<int>(settings.extraCaCertificatesPem.size()));
    if (bio == nullptr) return;
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        extraCertificates.push_back(certificate);
    }
    BIO_free(bio);
    // The read that ends the loop leaves "no start line" in this thread's OpenSSL error queue.
    ERR_clear_error();
    if (extraCertificates.empty()) {
        Log::Error("[HttpClient]>>extraCaCertificatesPem holds no PEM certificate; only the system store is trusted");
    }
}

void HttpClient::Impl::WorkerLoop() {
    // A write to a connection the peer has closed raises SIGPIPE in the writing thread, and its default
    // action ends the process. Blocked here, the write fails with EPIPE and the request with Transfer.
    sigset_t pipeSignal;
    // The signal mask belongs to a thread, so each worker sets its own and the rest of the process
    // keeps its handling of SIGPIPE.
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            // The condition is tested before sleeping and after each wake-up, so a job queued
            // while this worker was busy is not missed and a spurious wake-up does no harm.
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // Stopping wins over waiting jobs: a worker leaves even if the queue still holds some.
            if (stopping) return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        // A request cancelled while it waited in the queue never opens a connection.
        if (job.state->IsCancelled()) continue;
        HttpResponse result = Perform(job);
        job.state->DetachSocket();
        // The cancel may also have come during the transfer; the result is then dropped without a
        // warning in the log.
        if (job.state->IsCancelled()) continue;
        if (result.error != HttpError::None) {
            // Perform keeps its parsed URL to itself, so it is parsed again for the log. It can be
            // missing here, because a malformed URL is one of the failures reported.
            const std::optional<Url> url = Url::Parse(job.url);
            Log::Warning(std::string("[HttpClient]>>") + (job.kind == Kind::PostJson ? "POST " : "GET ") +
                         (url ? url->ForLog() : std::string("(invalid URL)")) + " failed: " +
                         HttpErrorName(result.error) + " (" + result.errorText + ")");
        }
        // The closure owns the state and the response and holds no pointer to the client, so it
        // can still run after the client is gone. It is mutable so that the response can be moved
        // out rather than copied.
        dispatcher.Enqueue([state = job.state, response = std::move(result)]() mutable {
            state->Deliver(std::move(response));
        });
    }
}

// Runs on a worker and blocks until the transfer ends. Every outcome comes back as a response: bad
// input is refused before any connection is made, and a failed send is translated into an
// HttpError at the end.
HttpResponse HttpClient::Impl::Perform(const Job& job) {
    const std::optional<Url> url = Url::Parse(job.url);
    if (!url) return Failure(HttpError::InvalidRequest, "not an absolute http or https URL");
    for (const HttpHeader& header : job.options.headers) {
        if (header.name.empty() || HasLineBreak(header.name) || HasLineBreak(header.value)) {
            return Failure(HttpError::InvalidRequest, "header \"" + header.name + "\" is empty or holds a line break");
        }
    }

    httplib::Client client(url->Origin());
    if (!client.is_valid()) return Failure(HttpError::InvalidRequest, "unusable URL");

    // A request's own time-out counts only when above zero; otherwise the client's setting
    // applies.
    const double connectSeconds =
        job.options.connectTimeoutSeconds > 0.0 ? job.options.connectTimeoutSeconds : settings.connectTimeoutSeconds;
    const double readSeconds =
        job.options.readTimeoutSeconds > 0.0 ? job.options.readTimeoutSeconds : settings.readTimeoutSeconds;
    const Timeout connectTimeout = ToTimeout(connectSeconds);
    const Timeout readTimeout = ToTimeout(readSeconds);
    client.set_connection_timeout(connectTimeout.seconds, connectTimeout.microseconds);
    client.set_read_timeout(readTimeout.seconds, readTimeout.microseconds);
    // Writes have no setting of their own and share the read time-out.
    client.set_write_timeout(readTimeout.seconds, readTimeout.microseconds);
    // Requests are small and answered at once: Nagle's delay would only add latency.
    client.set_tcp_nodelay(true);
    client.set_keep_alive(false);
    client.set_follow_location(false);

    if (url->IsHttps()) {
        client.enable_server_certificate_verification(true);
        if (!extraCertificates.empty()) {
            // httplib hands the store to the connection's SSL context, which frees it; it also adds the
            // system locations to it, so these certificates count in addition to the system's.
            X509_STORE* store = X509_STORE_new();
            // Adding a certificate makes the store take its own reference, so freeing the store
            // leaves the shared list intact and several workers can use the same certificates at
            // once.
            for (X509* certificate : extraCertificates) X509_STORE_add_cert(store, certificate);
            client.set_ca_cert_store(store);
        }
    }

    // The last moment bytes moved, to tell a read time-out from a connection that broke.
    SteadyClock::time_point lastActivity = SteadyClock::now();
    HttpRequestState& state = *job.state;
    // Sets no option: the hook is used to hand the socket to the request's state, so that a cancel
    // from the main thread can reach a transfer that is blocked.
    client.set_socket_options([&state, &lastActivity](socket_t socket) {
        lastActivity = SteadyClock::now();
        state.AttachSocket(socket);
    });

    HttpResponse out;
    bool tooLarge = false;
    const std::size_t maxBody = settings.maxBodyBytes;

    httplib::Request request;
    request.method = job.kind == Kind::PostJson ? "POST" : "GET";
    request.path = url->target;
    for (const HttpHeader& header : job.options.headers) request.headers.emplace(header.name, header.value);
    if (job.kind == Kind::PostJson) {
        request.body = job.body;
        if (!request.has_header("Content-Type")) request.set_header("Content-Type", "application/json");
    }
    // Runs once the headers are in and before the body, so a declared length over the limit is
    // refused without reading the body. Returning false makes send fail; tooLarge keeps the
    // reason, which httplib's error does not tell.
    request.response_handler = [&](const httplib::Response& response) {
        lastActivity = SteadyClock::now();
        if (response.has_header("Content-Length") &&
            response.get_header_value<std::uint64_t>("Content-Length") > maxBody) {
            tooLarge = true;
            return false;
        }
        return !state.IsCancelled();
    };
    request.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
        lastActivity = SteadyClock::now();
        if (state.IsCancelled()) return false;
        // This check also covers replies that declare no length. Since each piece is tested before
        // it is stored, the size so far never exceeds maxBody and the subtraction cannot wrap.
        // With a limit of 100 and 90 bytes held, a piece of 10 fits and one of 11 is refused.
        const std::size_t have = job.kind == Kind::GetBytes ? out.bytes.size() : out.body.size();
        if (size > maxBody - have) {
            tooLarge = true;
            return false;
        }
        if (job.kind == Kind::GetBytes) {
            out.bytes.insert(out.bytes.end(), reinterpret_cast<const std::uint8_t*>(data),
                             reinterpret_cast<const std::uint8_t*>(data) + size);
        } else {
            out.body.append(data, size);
        }
        return true;
    };

    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(request, response, error);
    // Success means that a complete reply arrived, whatever its status: a 404 or 500 leaves here
    // as a response, not as a Failure. A header sent several times gives one entry for each.
    if (sent && error == httplib::Error::Success) {
        out.status = response.status;
        for (const auto& [name, value] : response.headers) out.headers.push_back({name, value});
        return out;
    }

    // A cancel or an oversized body also surfaces as some httplib error, so both are tested before
    // the switch, which would otherwise report them as a transfer problem. Cancelling comes first
    // and wins if both happened.
    if (state.IsCancelled()) return Failure(HttpError::Cancelled, "cancelled");
    if (tooLarge) {
        return Failure(HttpError::BodyTooLarge,
                       "body longer than the limit of " + std::to_string(maxBody) + " bytes");
    }
    const std::string hostPort = url->host + ":" + std::to_string(url->port);
    // With a read time-out of 10 s, a read or write that fails after 9 s of silence or more is
    // reported as Timeout, and one that fails after 3 s as Transfer.
    const double silentSeconds = std::chrono::duration<double>(SteadyClock::now() - lastActivity).count();
    char seconds[32];
    switch (error) {
        case httplib::Error::Connection:
            return Failure(HttpError::Connect, "could not resolve or connect to " + hostPort);
        case httplib::Error::ConnectionTimeout:
            std::snprintf(seconds, sizeof seconds, "%.3g", connectSeconds);
            return Failure(HttpError::Timeout, "no connection to " + hostPort + " within " + seconds + " s");
        case httplib::Error::Read:
        case httplib::Error::Write:
            // httplib reports a read that timed out like one that failed; the silence tells them apart
            // (90 % of the time-out, for the select() granularity).
            if (silentSeconds >= 0.9 * readSeconds) {
                std::snprintf(seconds, sizeof seconds, "%.3g", readSeconds);
                return Failure(HttpError::Timeout, "no data from " + hostPort + " within " + seconds + " s");
            }
            return Failure(HttpError::Transfer, "connection to " + hostPort + " broke: " + httplib::to_string(error));
        case httplib::Error::SSLServerVerification: {
            const long result = client.get_openssl_verify_result();
            // X509_V_OK means that the chain itself passed, so the refusal is put down to the host
            // name.
            if (result == X509_V_OK) return Failure(HttpError::Tls, "server certificate does not name " + url->host);
            return Failure(HttpError::Tls,
                           std::string("server certificate not trusted: ") + X509_verify_cert_error_string(result));
        }
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLLoadingCerts:
            return Failure(HttpError::Tls, "TLS with " + hostPort + " failed: " + httplib::to_string(error));
        default:
            return Failure(HttpError::Transfer, "request to " + hostPort + " failed: " + httplib::to_string(error));
    }
}

HttpClient& HttpClient::Install(Engine& engine, HttpClientSettings settings) {
    if (HttpClient* existing = engine.GetService<HttpClient>()) return *existing;
    return engine.InstallService(std::make_unique<HttpClient>(engine.Dispatcher(), std::move(settings)));
}

// If execution goes on after a failed assertion, a client with default settings is installed, so
// the reference returned is still a real one. That needs a current engine.
HttpClient& HttpClient::Get() {
    HttpClient* client = Find();
    TV_ASSERT(client != nullptr, "no HttpClient: call HttpClient::Install(engine) when setting up the engine");
    return client != nullptr ? *client : Install(Engine::Current());
}

HttpClient* HttpClient::Find() {
    // HasCurrent is asked first, so Current is not called when there is no engine.
    return Engine::HasCurrent() ? Engine::Current().GetService<HttpClient>() : nullptr;
}

HttpClient::HttpClient(MainThreadDispatcher& dispatcher, HttpClientSettings settings)
    : mImpl(std::make_unique<Impl>(dispatcher, std::move(settings))) {
    mImpl->LoadExtraCertificates();
    // Out-of-range counts are adjusted, not refused: 0 gives one worker and 20 gives eight.
    const int workerCount = std::clamp(mImpl->settings.workerCount, 1, kMaxWorkers);
    // The threads hold a plain pointer to the Impl. It stays valid because the destructor joins
    // them before mImpl is released.
    for (int i = 0; i < workerCount; ++i) mImpl->workers.emplace_back([impl = mImpl.get()] { impl->WorkerLoop(); });
}

HttpClient::~HttpClient() {
    // Cancelling first aborts the transfers in progress, so the joins below wait for no time-out.
    for (const auto& state : mImpl->outstanding) state->Cancel("the HTTP client was destroyed");
    {
        // The flag is set under the mutex so that a worker cannot test it, find it false and then
        // fall asleep after the notification has passed.
        std::lock_guard lock(mImpl->mutex);
        mImpl->stopping = true;
        mImpl->queue.clear();
    }
    mImpl->wake.notify_all();
    for (std::thread& worker : mImpl->workers) worker.join();
    // Only after the joins, since a worker in Perform may still be reading the list.
    for (X509* certificate : mImpl->extraCertificates) X509_free(certificate);
}

HttpRequest HttpClient::GetText(const std::string& url, HttpCallback onDone, HttpRequestOptions options) {
    return Submit(Kind::GetText, url, {}, std::move(onDone), std::move(options));
}

HttpRequest HttpClient::GetBytes(const std::string& url, HttpCallback onDone, HttpRequestOptions options) {
    return Submit(Kind::GetBytes, url, {}, std::move(onDone), std::move(options));
}

HttpRequest HttpClient::PostJson(const std::string& url, std::string json, HttpCallback onDone,
                                 HttpRequestOptions options) {
    return Submit(Kind::PostJson, url, std::move(json), std::move(onDone), std::move(options));
}

HttpRequest HttpClient::Submit(Kind kind, const std::string& url, std::string body, HttpCallback onDone,
                               HttpRequestOptions options) {
    // Finished requests are dropped from the list here and not when they finish, so it does not
    // grow with every request ever made.
    std::erase_if(mImpl->outstanding, [](const auto& state) { return state->done; });
    auto state = std::make_shared<HttpRequestState>();
    // The callback is set before the job is queued, because a worker may take the job before
    // Submit returns.
    state->callback = std::move(onDone);
    mImpl->outstanding.push_back(state);
    {
        std::lock_guard lock(mImpl->mutex);
        mImpl->queue.push_back({kind, url, std::move(body), std::move(options), state});
    }
    // Notified after the lock is released, so the woken worker does not run straight into a held
    // mutex.
    mImpl->wake.notify_one();
    return HttpRequest(std::move(state));
}

// The list may still hold finished requests until the next Submit, so they are filtered out
// instead of taking its size. It is read without a lock, so call this on the main thread.
std::size_t HttpClient::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(mImpl->outstanding.begin(), mImpl->outstanding.end(),
                                                  [](const auto& state) { return !state->done; }));
}

const HttpClientSettings& HttpClient::Settings() const { return mImpl->settings; }

}  // namespace engine
