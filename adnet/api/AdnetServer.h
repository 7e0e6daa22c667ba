#pragma once
// The local ad network as a service: an HTTP/1.1 server with JSON bodies in front of the network's
// decisions and its ledger (docs/adnet-protocol.md). Embeddable like the backend: tests and, later, the
// play command start one in-process on loopback with port 0; the tarvelo-adnet binary runs one until
// it is signalled. Apart from the backend on purpose, as a real network would be.
#include <memory>
#include <string>

#include "adnet/network/AdnetSettings.h"

namespace server {
class Clock;
}

namespace adnet {

class AdNetwork;
class AdLedger;

struct AdnetServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: an ephemeral port, read back with Port()
    std::string databasePath;
    AdnetSettings settings;
    int threads = 8;                       // request threads; a held answer (latency) keeps one busy
    const server::Clock* clock = nullptr;  // the system clock when null
};

class AdnetServer {
public:
    explicit AdnetServer(AdnetServerOptions options);
    ~AdnetServer();
    AdnetServer(const AdnetServer&) = delete;
    AdnetServer& operator=(const AdnetServer&) = delete;

    // Opens the ledger, binds the port and serves on background threads. False (with `error` set) when
    // the ledger cannot be opened or the port bound. Starts once.
    bool Start(std::string* error = nullptr);
    int Port() const;
    // Stops accepting, finishes the requests in flight. Safe to call twice.
    void Stop();

    // The decisions and the ledger of a started server: tests change an app's behaviour between
    // requests and read the report.
    AdNetwork& Network();
    AdLedger& Ledger();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace adnet
