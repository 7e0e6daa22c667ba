/*
 * Brings up the backend's services in dependency order, puts them behind an HTTP listener and
 * turns each HTTP call into a routed request and a JSON reply. Start opens storage first, then the
 * token keys and the verifier, then the services that refer to them, and binds the port last, so a
 * failed step returns before a thread exists. From then on the pool threads run Handle
 * concurrently over objects that Start built and does not replace. Stop ends the accept loop and
 * joins its thread; the destructor calls it too, so the services outlive the last request.
 */
#include "server/api/Server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Assert.h"
#include "server/analytics/AnalyticsService.h"
#include "server/api/AccountService.h"
#include "server/api/AnalyticsEndpoints.h"
#include "server/api/AuthEndpoints.h"
#include "server/api/ConfigEndpoints.h"
#include "server/api/DataEndpoints.h"
#include "server/api/DocumentEndpoints.h"
#include "server/api/FunctionEndpoints.h"
#include "server/api/InfoEndpoints.h"
#include "server/api/JwksFetcher.h"
#include "server/api/MessagingEndpoints.h"
#include "server/api/Metrics.h"
#include "server/api/RateLimiter.h"
#include "server/api/Router.h"
#include "server/api/ServerContext.h"
#include "server/auth/AccessTokens.h"
#include "server/auth/DevIdentityProvider.h"
#include "server/auth/IdTokenVerifier.h"
#include "server/auth/IdentityProvider.h"
#include "server/auth/JwksCache.h"
#include "server/base/LogLine.h"
#include "server/base/SystemClock.h"
#include "server/config/RemoteConfigService.h"
#include "server/data/DataTreeService.h"
#include "server/functions/FunctionRegistry.h"
#include "server/functions/GameFunctions.h"
#include "server/geo/ClientAddressResolver.h"
#include "server/geo/CountryDatabase.h"
#include "server/geo/CountryService.h"
#include "server/leaderboard/LeaderboardService.h"
#include "server/storage/sqlite/SqliteStorage.h"

namespace server {
namespace {

// Feeds the rate limiter. It reads the steady clock rather than options.clock, so neither a
// wall-clock change nor an injected clock can refill or freeze a client's bucket.
std::int64_t MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Folds ASCII letters only and ignores the locale, which is enough for header names:
// "X-Forwarded-For" becomes "x-forwarded-for". HttpRequest promises names in lower case, and the
// lookup in Handle depends on it.
std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

}  // namespace

struct Server::Impl {
    explicit Impl(ServerOptions serverOptions) : options(std::move(serverOptions)) {}

    bool Start(std::string& error);
    void Handle(const httplib::Request& in, httplib::Response& out);
    void Stop();

    ServerOptions options;
    SystemClock systemClock;
    // Set at the top of Start to the caller's clock or to systemClock. The services keep a
    // reference to it, so a clock passed in the options must outlive the server.
    const Clock* clock = nullptr;

    // The order of these fields matters, because they are destroyed from the bottom up. The HTTP
    // server and its thread go first, then the context and the services, and the storage they
    // refer to goes last. Put a new service below whatever it holds a reference to.
    std::unique_ptr<Storage> storage;
    std::optional<auth::AccessTokens> accessTokens;
    std::optional<auth::DevIdentityProvider> devIdentityProvider;
    std::unique_ptr<auth::JwksCache> jwks;
    std::unique_ptr<auth::IdTokenVerifier> verifier;
    std::unique_ptr<AccountService> accounts;
    std::unique_ptr<LeaderboardService> leaderboards;
    std::unique_ptr<DataTreeService> dataTree;
    FunctionRegistry functions;
    std::unique_ptr<RemoteConfigService> config;
    std::unique_ptr<AnalyticsService> analytics;
    CountryDatabase countryDatabase;
    std::unique_ptr<CountryService> countries;
    std::optional<ClientAddressResolver> addresses;
    std::unique_ptr<ServerContext> context;
    Router router;
    std::unique_ptr<Metrics> metrics;
    std::unique_ptr<RateLimiter> rateLimiter;

    std::unique_ptr<httplib::Server> http;
    // Runs the accept loop, not the requests. It must be joined before Impl is destroyed, since
    // destroying a joinable std::thread terminates the process; Stop does that.
    std::thread listener;
    int port = 0;
    // True from the end of a successful Start until Stop. It is a plain bool, so Start, Stop and
    // IsRunning need to be called from one thread or be synchronised by the caller.
    bool running = false;
};

// Each failure fills `error` and returns false before the listener thread exists, so nothing has
// to be stopped; what was already opened is released with Impl.
bool Server::Impl::Start(std::string& error) {
    clock = options.clock ? options.clock : &systemClock;
    const Clock& serverClock = *clock;
    // The auth module counts in seconds while Clock counts in milliseconds; the division drops the
    // fraction, so 1,999 ms reads as 1 s.
    const auth::Clock authClock = [&serverClock] { return serverClock.NowMs() / 1000; };
    // With 0 the count follows the machine but stays at 8 or more: 4 cores give 8 and 16 cores
    // give 16. The floor also covers hardware_concurrency() answering 0 when it cannot tell.
    const int threads = options.threads > 0 ? options.threads
                                            : std::max(8, static_cast<int>(std::thread::hardware_concurrency()));

    Result<std::unique_ptr<SqliteStorage>> opened = SqliteStorage::Open(
        options.databasePath, threads + 2, SqliteDatabase::Missing::Create,
        options.replaceUnusableDatabase ? SqliteStorage::UnusableFile::MoveAside : SqliteStorage::UnusableFile::Refuse);
    if (!opened) {
        error = opened.GetStatus().Message();
        return false;
    }
    storage = std::move(opened).Value();

    config = std::make_unique<RemoteConfigService>(storage->Config());
    // Runs before any endpoint is registered, so no request can read a configuration that has not
    // been seeded.
    if (Status seeded = config->Initialize(); !seeded.IsOk()) {
        error = "cannot seed the remote configuration: " + seeded.Message();
        return false;
    }

    auth::AccessTokenOptions tokenOptions;
    tokenOptions.lifetimeSeconds = options.accessTokenLifetimeSeconds;
    auth::Result<auth::AccessTokens> tokens = auth::AccessTokens::Open(options.KeyDirectory(), authClock, tokenOptions);
    if (!tokens) {
        error = "cannot open the token keys in " + options.KeyDirectory() + ": " + tokens.Error().reason;
        return false;
    }
    // AccountService below keeps working with this very object, so it must not be emplaced again
    // while the server lives.
    accessTokens.emplace(std::move(tokens).Value());

    if (options.devSignin) {
        auth::DevIdentityProviderOptions devOptions;
        devOptions.keyPath = options.DevIdpKeyPath();
        auth::Result<auth::DevIdentityProvider> dev = auth::DevIdentityProvider::Create(authClock, devOptions);
        if (!dev) {
            error = "cannot start the development identity provider: " + dev.Error().reason;
            return false;
        }
        devIdentityProvider.emplace(std::move(dev).Value());
        LogLine("server.dev_signin_on").Add("issuer", devIdentityProvider->Issuer()).Warning();
    }

    // The fetcher keeps the raw pointer, null when development sign-in is off. The provider
    // therefore has to be in its final place before this line and must not be moved afterwards.
    jwks = std::make_unique<auth::JwksCache>(
        JwksFetcher::Make(devIdentityProvider ? &*devIdentityProvider : nullptr), authClock);
    verifier = std::make_unique<auth::IdTokenVerifier>(*jwks, authClock);
    verifier->AddProvider(auth::IdentityProvider::Google(options.googleClientIds));
    verifier->AddProvider(auth::IdentityProvider::Apple(options.appleClientIds));
    if (devIdentityProvider) {
        // The development provider stands in for both, so local play signs in "with Google" offline.
        verifier->AddIssuer(auth::IdentityProvider::kGoogleId, devIdentityProvider->TrustedIssuerAt(JwksFetcher::kDevJwksUrl));
        verifier->AddIssuer(auth::IdentityProvider::kAppleId, devIdentityProvider->TrustedIssuerAt(JwksFetcher::kDevJwksUrl));
    }
    // The lifetime is given in days and passed on in milliseconds: one day is 86,400,000.
    accounts = std::make_unique<AccountService>(storage->Accounts(), *accessTokens, *verifier, serverClock,
                                                options.refreshTokenLifetimeDays * 86'400'000);

    leaderboards = std::make_unique<LeaderboardService>(storage->Leaderboards(), serverClock);
    dataTree = std::make_unique<DataTreeService>(storage->DataTree());
    analytics = std::make_unique<AnalyticsService>(storage->Analytics(), serverClock, options.analyticsLimits);
    GameFunctions::Register(functions, *leaderboards, *storage);

    // Unlike the other steps, a missing country database does not stop the start; it is logged as
    // a warning and the configured default country is handed to CountryService.
    if (!countryDatabase.Open(options.geoipV4Path, options.geoipV6Path)) {
        LogLine("geo.no_database").Add("default_country", options.defaultCountry).Warning();
    }
    countries = std::make_unique<CountryService>(countryDatabase, options.defaultCountry);
    // A bad proxy entry is fatal, because the resolved addresses decide whose rate-limit bucket a
    // request is charged to.
    Result<ClientAddressResolver> resolver = ClientAddressResolver::Create(options.trustedProxies);
    if (!resolver) {
        error = "trustedProxies: " + resolver.GetStatus().Message();
        return false;
    }
    addresses.emplace(std::move(resolver).Value());

    // The initialisers are positional and must follow the field order of ServerContext. Its
    // references are bound here for good, so the services must already exist. Metrics does not
    // exist yet, which is why it is passed as a callback that looks up the pointer when called.
    context.reset(new ServerContext{options, serverClock, *storage, *accounts, *leaderboards, *dataTree, functions,
                                    *config, *analytics, *countries,
                                    devIdentityProvider ? &*devIdentityProvider : nullptr,
                                    [this] { return metrics->Text(); }});
    AuthEndpoints::Register(router, *context);
    DataEndpoints::Register(router, *context);
    DocumentEndpoints::Register(router, *context);
    FunctionEndpoints::Register(router, *context);
    ConfigEndpoints::Register(router, *context);
    AnalyticsEndpoints::Register(router, *context);
    MessagingEndpoints::Register(router, *context);
    InfoEndpoints::Register(router, *context);
    // Must come after the last Register call: Metrics fixes its set of routes here, and a route
    // added later would be counted under "other".
    metrics = std::make_unique<Metrics>(router.RouteNames());
    rateLimiter = std::make_unique<RateLimiter>(options.rateLimitPerSecond, options.rateLimitBurst);

    http = std::make_unique<httplib::Server>();
    // Without TCP_NODELAY, Nagle and the client's delayed ACK hold each keep-alive connection near
    // 22 requests/s.
    http->set_tcp_nodelay(true);
    // httplib takes ownership of the pool. A worker stays with its connection until that closes,
    // so the thread count also bounds how many connections are served at once.
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http->set_payload_max_length(ServerOptions::kMaxBodyBytes);
    // httplib takes seconds and microseconds separately: 2500 ms becomes 2 s and 500,000 us.
    http->set_read_timeout(options.readTimeoutMs / 1000, (options.readTimeoutMs % 1000) * 1000);
    http->set_write_timeout(options.writeTimeoutMs / 1000, (options.writeTimeoutMs % 1000) * 1000);
    // This setting has whole-second resolution, so 1500 ms becomes 1 s; anything below a second is
    // raised to 1 rather than cut to 0.
    http->set_keep_alive_timeout(std::max(1, options.keepAliveTimeoutMs / 1000));
    http->set_keep_alive_max_count(static_cast<std::size_t>(std::max(1, options.keepAliveMaxRequests)));
    // One catch-all handler per method leaves the choice between 404 and 405 to the Router instead
    // of httplib.
    auto handler = [this](const httplib::Request& in, httplib::Response& out) { Handle(in, out); };
    http->Get(".*", handler);
    http->Post(".*", handler);
    http->Put(".*", handler);
    http->Patch(".*", handler);
    http->Delete(".*", handler);
    http->Options(".*", handler);
    // Replies httplib makes itself (413 for an oversized body, 400 for a malformed request) get the
    // same JSON error shape as ours.
    const httplib::Server::HandlerWithResponse errorHandler = [](const httplib::Request&, httplib::Response& out) {
        // A body means the reply was already written, by Handle or by the exception handler, and
        // must not be replaced.
        if (!out.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        HttpResponse reply;
        if (out.status == 413) {
            reply.SetError({StatusCode::InvalidArgument, "the body is larger than 262144 bytes"});
        } else {
            reply.SetError({StatusCode::InvalidArgument, "the request could not be read"});
        }
        // Only the body is taken from `reply`. The status httplib chose stays, so an oversized
        // body is still answered with 413 and not with the code SetError picked.
        out.set_content(reply.body, reply.contentType.c_str());
        return httplib::Server::HandlerResponse::Handled;
    };
    http->set_error_handler(errorHandler);
    // Reached when an endpoint throws. The client gets a fixed message, and the exception's own
    // text is not passed on.
    http->set_exception_handler([](const httplib::Request&, httplib::Response& out, std::exception_ptr) {
        HttpResponse reply;
        reply.SetError({StatusCode::Internal, "internal error"});
        out.status = reply.status;
        out.set_content(reply.body, reply.contentType.c_str());
    });

    // Binding happens on the caller's thread, so a port in use is reported as a failed Start.
    // bind_to_any_port answers the number the system chose, bind_to_port only success or failure;
    // both are reduced here to a port, or -1.
    port = options.port == 0 ? http->bind_to_any_port(options.host) : (http->bind_to_port(options.host, options.port) ? options.port : -1);
    if (port <= 0) {
        error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
        port = 0;
        return false;
    }
    listener = std::thread([this] { http->listen_after_bind(); });
    // stop() before the accept loop has begun would be lost; wait for it.
    while (!http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Set last, since Stop does nothing while it is false.
    running = true;
    LogLine("server.started")
        .Add("host", options.host)
        .Add("port", port)
        .Add("db", options.databasePath)
        .Add("threads", threads)
        .Info();
    return true;
}

// Runs on several pool threads at once. It keeps its own state in locals and otherwise reads what
// Start set up, apart from the counters and buckets, which do their own synchronisation.
void Server::Impl::Handle(const httplib::Request& in, httplib::Response& out) {
    const auto started = std::chrono::steady_clock::now();
    metrics->EnterRequest();

    HttpRequest request;
    request.method = in.method;
    request.path = in.path;
    request.body = in.body;
    request.peerAddress = in.remote_addr;
    request.headers.reserve(in.headers.size());
    // A repeated header stays as separate entries, which JoinedHeader combines for the address
    // lookup below.
    for (const auto& [name, value] : in.headers) request.headers.emplace_back(Lowercase(name), value);
    if (std::optional<IpAddress> client = addresses->Resolve(in.remote_addr, request.JoinedHeader("x-forwarded-for"))) {
        request.clientAddress = client->Text();
    }

    HttpResponse response;
    std::string route;
    // Health probes and metrics scrapes take no token, so they are still answered when their
    // address has used up its limit.
    const bool exempt = request.path == "/health" || request.path == "/metrics";
    // Clients behind a trusted proxy each get their own bucket; when no client address can be
    // resolved, the TCP peer is charged. This refers to a field of `request` and is used again in
    // the log line.
    const std::string& clientKey = request.clientAddress.empty() ? request.peerAddress : request.clientAddress;
    if (!exempt && !rateLimiter->Allow(clientKey, MonotonicMs())) {
        metrics->CountRateLimited();
        response.SetError({StatusCode::ResourceExhausted, "too many requests: slow down"});
        response.headers.emplace_back("Retry-After", std::to_string(rateLimiter->RetryAfterSeconds()));
        // Not a route the Router knows, so Metrics counts the refusal under "other" as well as in
        // its rate-limit counter.
        route = "rate-limited";
    } else {
        route = router.Dispatch(request, response);
    }

    out.status = response.status;
    for (const auto& [name, value] : response.headers) out.set_header(name.c_str(), value);
    if (!response.body.empty()) out.set_content(response.body, response.contentType.c_str());

    // Covers limiting, routing and building the reply, but not sending it, which httplib does
    // after this returns.
    const std::int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    metrics->Record(route, response.status, micros);
    metrics->LeaveRequest();
    if (options.logRequests) {
        LogLine line("request");
        line.Add("method", request.method).Add("path", request.path).Add("status", response.status);
        line.Add("ms", static_cast<double>(micros) / 1000.0).Add("client", clientKey);
        if (!response.uid.empty()) line.Add("uid", response.uid);
        line.Info();
    }
}

// Does nothing before a successful Start or on a second call. stop() makes the accept loop return,
// and the join then waits for the pool to finish its work. The port is kept, so Port() still
// answers the old number afterwards.
void Server::Impl::Stop() {
    if (!running) return;
    http->stop();
    if (listener.joinable()) listener.join();
    running = false;
    LogLine("server.stopped").Add("port", port).Info();
}

Server::Server(ServerOptions options) : mImpl(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() { Stop(); }

bool Server::Start(std::string* error) {
    // Storage stays open after Stop, so its presence marks a server that has already been started.
    TV_ASSERT(!mImpl->running && !mImpl->storage, "Start a Server once; make a new one to start again");
    std::string message;
    if (mImpl->Start(message)) return true;
    LogLine("server.start_failed").Add("error", message).Error();
    if (error) *error = message;
    return false;
}

int Server::Port() const { return mImpl->port; }

void Server::Stop() { mImpl->Stop(); }

bool Server::IsRunning() const { return mImpl->running; }

Storage& Server::GetStorage() {
    TV_ASSERT(mImpl->storage, "GetStorage needs a started server");
    return *mImpl->storage;
}

}  // namespace server
