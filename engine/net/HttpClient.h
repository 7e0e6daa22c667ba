#pragma once
// The engine's HTTP client: asynchronous GET (text or bytes) and POST (JSON) on a small pool of
// worker threads, results delivered on the main thread.
//
//   HttpClient& http = HttpClient::Install(engine);
//   HttpRequestOptions options;
//   options.headers.push_back({"Authorization", "Bearer " + token});
//   http.PostJson(url, R"({"data":1})", [](const HttpResponse& r) { ... }, options);
//
// Delivery: a worker does the transfer; its result goes through the engine's MainThreadDispatcher, so
// the callback runs, and the handle turns done, in a later frame's Dispatch phase, never during the
// call that made the request. Requests wait in one queue, first in, first out, for a free worker.
//
// Ownership: installed into an Engine (Install), the client lives until the engine's services go,
// before its dispatcher. A client constructed directly must be destroyed before the dispatcher it was
// given. Destroying the client cancels every request not yet delivered (none calls back afterwards,
// the handles read done and Cancelled), aborts the transfers in progress and joins the workers; it
// may wait for a host-name lookup in progress, which cannot be interrupted.
//
// TLS: https URLs verify the server's certificate chain against the system CA store and its name
// against the host; a failure is HttpError::Tls. Extra trusted certificates (a test CA) can be given
// in the settings. Redirects are not followed (a 3xx is delivered as such). Each request opens its
// own connection ("Connection: close").
//
// Threads: make requests, cancel them and destroy the client on the main thread.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class Engine;
class MainThreadDispatcher;

struct HttpClientSettings {
    int workerCount = 2;                   // worker threads, 1..8
    double connectTimeoutSeconds = 10.0;   // connecting (per address tried), and each wait of a TLS handshake
    double readTimeoutSeconds = 10.0;      // the longest wait for the next bytes of the response
    std::size_t maxBodyBytes = 32u << 20;  // a longer body fails the request as BodyTooLarge
    // PEM certificates trusted in addition to the system store, e.g. a test CA; empty for none.
    std::string extraCaCertificatesPem;
};

struct HttpRequestOptions {
    std::vector<HttpHeader> headers;     // sent as given, e.g. {"Authorization", "Bearer ..."}
    double connectTimeoutSeconds = 0.0;  // 0 or less: the client's setting
    double readTimeoutSeconds = 0.0;     // 0 or less: the client's setting
};

class HttpClient {
public:
    // Installs a client into `engine` (once; later calls return the one installed, settings unused).
    static HttpClient& Install(Engine& engine, HttpClientSettings settings = {});
    // The current engine's client; asserts that one was installed.
    static HttpClient& Get();
    // The current engine's client, or null when there is no engine or none was installed.
    static HttpClient* Find();

    HttpClient(MainThreadDispatcher& dispatcher, HttpClientSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The body arrives as text in HttpResponse::body.
    HttpRequest GetText(const std::string& url, HttpCallback onDone = {}, HttpRequestOptions options = {});
    // The body arrives as raw bytes in HttpResponse::bytes (images).
    HttpRequest GetBytes(const std::string& url, HttpCallback onDone = {}, HttpRequestOptions options = {});
    // Sends `json` as "Content-Type: application/json" (unless the options set one); the reply's body
    // arrives as text.
    HttpRequest PostJson(const std::string& url, std::string json, HttpCallback onDone = {},
                         HttpRequestOptions options = {});

    // Requests made and not yet done (queued, in transfer, or awaiting delivery).
    std::size_t PendingCount() const;
    const HttpClientSettings& Settings() const;

private:
    struct Impl;
    enum class Kind { GetText, GetBytes, PostJson };
    HttpRequest Submit(Kind kind, const std::string& url, std::string body, HttpCallback onDone,
                       HttpRequestOptions options);

    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
