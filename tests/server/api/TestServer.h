#pragma once
// A real server for protocol tests: a temp directory with its own SQLite file and keys, a fixed
// clock, an ephemeral loopback port, and a plain HTTP client speaking JSON to it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/json/Value.h"
#include "server/api/Server.h"
#include "server/api/ServerOptions.h"
#include "server/base/ManualClock.h"

namespace server::testing {

struct Reply {
    int status = 0;  // 0 when the request failed at the transport level
    engine::json::Value json;
    std::string body;
    std::map<std::string, std::string> headers;

    // "PERMISSION_DENIED" for an error reply, else empty.
    std::string ErrorStatus() const;
};

struct Player {
    std::string accessToken;
    std::string refreshToken;
    std::string uid;
    std::string playerId;  // what the game's GetUserId() answers
};

class TestServer {
public:
    // 2024-01-03 12:00:00 UTC, a Wednesday.
    static constexpr std::int64_t kDefaultNowMs = 1'704'283'200'000;

    TestServer();
    ~TestServer();

    // Options to adjust before Start: devSignin on, request logs off, rate limit off by default.
    ServerOptions& Options() { return mOptions; }
    ManualClock& Clock() { return mClock; }
    const std::string& Directory() const { return mDirectory; }

    void Start();
    void Stop();
    // Stops and starts a new server on the same database and keys.
    void Restart();
    Server& Instance() { return *mServer; }
    int Port() const;

    Reply Get(const std::string& path, const std::string& token = {},
              const std::map<std::string, std::string>& headers = {});
    Reply Post(const std::string& path, const engine::json::Value& body, const std::string& token = {},
               const std::map<std::string, std::string>& headers = {});
    Reply PostText(const std::string& path, const std::string& body, const std::string& token = {});
    // POST /v1/functions/{name} with {"data": data}.
    Reply Call(const std::string& name, const engine::json::Value& data, const std::string& token);

    // Anonymous sign-in of a fresh device (a new 32-hex-digit id) or of `deviceId`.
    Player SignInAnonymous(const std::string& deviceId = {}, const std::string& secret = "device-secret-0123456789");
    // Sign-in through the development identity provider as `account`, "with" google.com or apple.com.
    Player SignInDev(const std::string& account, const std::string& providerId = "google.com");

    // Posts a value for the player (its own id, a name and country).
    Reply PostScore(const Player& player, std::int64_t score, const std::string& name = "player");
    // {"rank", "score"} body of the own-rank function on a board.
    engine::json::Value Rank(const Player& player, const std::string& board);
    // The top-ten documents of a board session.
    engine::json::Value Top(const Player& reader, const std::string& board, const std::string& sessionKey,
                            int limit = 10);

    static std::string NewDeviceId();
    // A development identity provider key shared by every server of the test run (RSA keys take long
    // to make).
    static const std::string& SharedDevKeyPath();
    // Likewise the access-token keys: every test server signs with the same key.
    static const std::string& SharedKeyDirectory();

private:
    ServerOptions mOptions;
    ManualClock mClock;
    std::string mDirectory;
    std::unique_ptr<Server> mServer;
};

}  // namespace server::testing
