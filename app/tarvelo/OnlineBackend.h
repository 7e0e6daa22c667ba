#pragma once
// The backend the game talks to. With no address given it runs tarvelo-server in-process on loopback
// (an ephemeral port, its SQLite file in the player's data directory, the development identity
// provider on so that "Sign in with Google" works offline; a database file that is not one is moved
// aside with a log line and a fresh one started) and points the cloud SDK at it, so one
// command plays with working sign-in and leaderboards. With an address (--backend URL or
// TARVELO_BACKEND_URL) the SDK talks to that server instead.
#include <future>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}
namespace server {
class Server;
}
namespace services::cloud {
class App;
}

class OnlineBackend {
public:
    // The in-process server being started on a worker thread (opening its database and keys takes about
    // 30 ms), so that the window can open meanwhile. Holds nothing when an address is given.
    class ServerStart {
    public:
        ServerStart() = default;
        // `keyDirectory` empty: the signing keys live beside the database, in the player's data directory.
        // Tests give one directory to all their games, since making RSA keys takes a while.
        ServerStart(const std::string& backendUrl, const std::string& dataDirectory,
                    const std::string& keyDirectory = {});

    private:
        friend class OnlineBackend;
        std::future<std::unique_ptr<server::Server>> mServer;
    };

    // Needs the current engine (the SDK queues its main-thread callbacks on its dispatcher, and the pause
    // reports reach the SDK through a component kept across loads, see CloudPauseRelay). Takes the server
    // of `start` (waiting for it), or starts one here when `start` holds none and no address is given.
    // Failures are logged; the game then runs offline.
    OnlineBackend(const std::string& backendUrl, const std::string& dataDirectory, ServerStart start = {});
    ~OnlineBackend();
    OnlineBackend(const OnlineBackend&) = delete;
    OnlineBackend& operator=(const OnlineBackend&) = delete;

    // The address the SDK uses; empty when no backend could be had.
    const std::string& Url() const { return mUrl; }
    // The in-process server, for tests that look beneath the API; null with an address given.
    server::Server* LocalServer() const { return mServer.get(); }

private:
    std::unique_ptr<server::Server> mServer;
    engine::Ref<engine::SceneObject> mPauseRelay;
    std::unique_ptr<services::cloud::App> mApp;
    std::string mUrl;
};
