#pragma once
// The backend service: one HTTP/1.1 server with JSON bodies over the stores, the auth, the data
// tree, the leaderboards, the functions, remote configuration, analytics, messaging and the country
// lookup (docs/protocol.md lists every endpoint). Embeddable: the game starts one in-process on
// loopback with port 0 when no backend address is set, and the tarvelo-server binary runs one until
// it is signalled.
#include <memory>
#include <string>

#include "server/api/ServerOptions.h"

namespace server {

class Storage;

class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the database and keys, binds the port and starts serving on background threads. False
    // (with `error` set) when anything is missing; the server is then not running. A Server starts
    // once: to try again, make a new one.
    bool Start(std::string* error = nullptr);
    // The bound port (the ephemeral one for port 0); 0 before Start.
    int Port() const;
    // Stops accepting, finishes the requests in flight and closes the database. Safe to call twice.
    void Stop();
    bool IsRunning() const;

    // The stores of a started server, for tools and tests that look beneath the API.
    Storage& GetStorage();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace server
