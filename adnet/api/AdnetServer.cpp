/*
 * Runs the ad network behind an httplib server on a background thread. Start builds a chain in
 * which each part uses the one before: ledger, network, endpoints, HTTP routes; then it binds the
 * port and begins to listen. A request runs on a pool thread, goes through the endpoints and
 * leaves through Impl::Serve, which applies the delay. Stop ends the listening but keeps ledger
 * and network, so both can still be read until the server is destroyed.
 */
#include "adnet/api/AdnetServer.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "adnet/api/AdnetEndpoints.h"
#include "adnet/network/AdLedger.h"
#include "adnet/network/AdNetwork.h"
#include "adnet/network/AdnetLog.h"
#include "engine/core/Assert.h"
#include "server/base/SystemClock.h"

namespace adnet {

// The order of the members matters: they are destroyed from the bottom up, so the HTTP server goes
// before the endpoints its handlers call, and the endpoints before the network they refer to. The
// handlers capture this, so an Impl must stay at one address.
struct AdnetServer::Impl {
    explicit Impl(AdnetServerOptions serverOptions) : options(std::move(serverOptions)) {}

    bool Start(std::string& error);
    void Serve(httplib::Response& out, const AdnetReply& reply) const;

    AdnetServerOptions options;
    server::SystemClock systemClock;
    std::unique_ptr<AdLedger> ledger;
    std::unique_ptr<AdNetwork> network;
    std::unique_ptr<AdnetEndpoints> endpoints;
    std::unique_ptr<httplib::Server> http;
    std::thread listener;
    int port = 0;
    bool running = false;
};

void AdnetServer::Impl::Serve(httplib::Response& out, const AdnetReply& reply) const {
    // Held on this request's thread: a slow network keeps the app waiting, the other requests are not.
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    out.status = reply.status;
    out.set_content(reply.body, reply.contentType.c_str());
}

bool AdnetServer::Impl::Start(std::string& error) {
    const server::Clock& clock = options.clock ? *options.clock : systemClock;
    const int threads = options.threads > 0 ? options.threads : 1;
    // One connection more than there are request threads: the default 8 threads open 9. A thread
    // count of 0 or less was raised to 1 above.
    server::Result<std::unique_ptr<AdLedger>> opened = AdLedger::Open(options.databasePath, threads + 1);
    if (!opened) {
        error = opened.GetStatus().Message();
        return false;
    }
    ledger = std::move(opened).Value();
    network = std::make_unique<AdNetwork>(*ledger, clock, options.settings);
    endpoints = std::make_unique<AdnetEndpoints>(*network);

    http = std::make_unique<httplib::Server>();
    http->set_tcp_nodelay(true);
    // httplib calls this when listening starts and deletes the pool itself, hence the bare new.
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http->set_payload_max_length(AdnetEndpoints::kMaxBodyBytes);
    http->Get("/health", [this](const httplib::Request&, httplib::Response& out) {
        Serve(out, AdnetReply{200, R"({"ok":true})", 0});
    });
    http->Post("/v1/ads/request", [this](const httplib::Request& in, httplib::Response& out) {
        Serve(out, endpoints->RequestAd(in.body));
    });
    // The pattern admits letters and digits as the id. A path with other characters matches no
    // route and ends as a 404 in the error handler below.
    http->Get(R"(/v1/creatives/([A-Za-z0-9]+)\.png)", [this](const httplib::Request& in, httplib::Response& out) {
        Serve(out, endpoints->CreativeImage(in.matches[1].str()));
    });
    http->Post("/v1/ads/event", [this](const httplib::Request& in, httplib::Response& out) {
        Serve(out, endpoints->RecordEvent(in.body));
    });
    // Everything httplib answers by itself (no such path, a body over the limit, a request it cannot
    // read) gets the same JSON error shape as ours.
    const httplib::Server::HandlerWithResponse errorHandler = [](const httplib::Request& in, httplib::Response& out) {
        // httplib calls this for replies with an error status, the endpoints' own included. Those
        // already have a body, and without this check their message would be overwritten.
        if (!out.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        server::Status status{server::StatusCode::InvalidArgument, "the request could not be read"};
        if (out.status == 404) status = {server::StatusCode::NotFound, "no such call: " + in.method + " " + in.path};
        // The number is written out here; keep it in step with AdnetEndpoints::kMaxBodyBytes, 16 *
        // 1024.
        if (out.status == 413) status = {server::StatusCode::InvalidArgument, "the body is larger than 16384 bytes"};
        // Only the body comes from AdnetReply::Error. The status stays httplib's, so an oversized
        // body remains a 413 whatever InvalidArgument maps to.
        const int httpStatus = out.status;
        out.set_content(AdnetReply::Error(status).body, "application/json");
        out.status = httpStatus;
        return httplib::Server::HandlerResponse::Handled;
    };
    http->set_error_handler(errorHandler);
    http->set_exception_handler([](const httplib::Request&, httplib::Response& out, std::exception_ptr) {
        const AdnetReply reply = AdnetReply::Error({server::StatusCode::Internal, "internal error"});
        out.status = reply.status;
        out.set_content(reply.body, "application/json");
    });

    // Both ways of binding end in the port or -1. If port 8080 is taken the result is -1, Start
    // reports it, and the port goes back to 0 so that Port() does not return -1.
    port = options.port == 0 ? http->bind_to_any_port(options.host)
                             : (http->bind_to_port(options.host, options.port) ? options.port : -1);
    if (port <= 0) {
        error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
        port = 0;
        return false;
    }
    // Binding came first, on the caller's thread, so a taken port is a plain failure of Start.
    // listen_after_bind blocks until stop(), hence the thread.
    listener = std::thread([this] { http->listen_after_bind(); });
    // stop() before the accept loop has begun would be lost; wait for it.
    while (!http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    running = true;
    AdnetLog("adnet.started")
        .Add("host", options.host)
        .Add("port", port)
        .Add("db", options.databasePath)
        .Add("apps", static_cast<int>(options.settings.apps.size()))
        .Info();
    return true;
}

AdnetServer::AdnetServer(AdnetServerOptions options) : mImpl(std::make_unique<Impl>(std::move(options))) {}

// A std::thread destroyed while still joinable ends the process, so the listener has to be joined
// first.
AdnetServer::~AdnetServer() { Stop(); }

bool AdnetServer::Start(std::string* error) {
    // The ledger is checked too because a Start that failed at the port leaves it open with
    // running still false.
    TV_ASSERT(!mImpl->running && !mImpl->ledger, "Start an AdnetServer once; make a new one to start again");
    std::string message;
    if (mImpl->Start(message)) return true;
    AdnetLog("adnet.start_failed").Add("error", message).Error();
    if (error) *error = message;
    return false;
}

int AdnetServer::Port() const { return mImpl->port; }

void AdnetServer::Stop() {
    if (!mImpl->running) return;
    // stop() makes listen_after_bind return once the pool has finished its requests, so the join
    // can last as long as the longest held reply. Called from a request handler, this would wait
    // for itself.
    mImpl->http->stop();
    if (mImpl->listener.joinable()) mImpl->listener.join();
    mImpl->running = false;
    AdnetLog("adnet.stopped").Add("port", mImpl->port).Info();
}

AdNetwork& AdnetServer::Network() {
    TV_ASSERT(mImpl->network, "Network needs a started AdnetServer");
    return *mImpl->network;
}

AdLedger& AdnetServer::Ledger() {
    TV_ASSERT(mImpl->ledger, "Ledger needs a started AdnetServer");
    return *mImpl->ledger;
}

}  // namespace adnet
