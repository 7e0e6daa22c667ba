#pragma once
// A real ad network for protocol tests: a temp directory with its settings file and ledger, an
// ephemeral loopback port, and a plain HTTP client speaking JSON to it.
#include <memory>
#include <string>

#include "adnet/api/AdnetServer.h"
#include "engine/json/Value.h"

namespace adnet::testing {

struct Reply {
    int status = 0;  // 0 when the request failed at the transport level
    engine::json::Value json;

    // "PERMISSION_DENIED" for an error reply, else empty.
    std::string ErrorStatus() const;
    std::string ErrorMessage() const;
};

// A reply as bytes, for the creatives' pictures.
struct RawReply {
    int status = 0;
    std::string contentType;
    std::string body;
};

class TestAdnet {
public:
    // `appsJson` is the settings file's "apps" list.
    explicit TestAdnet(const std::string& appsJson);
    ~TestAdnet();

    void Start();
    void Stop();
    AdnetServer& Instance() { return *mServer; }
    const std::string& DatabasePath() const { return mDatabasePath; }

    Reply PostText(const std::string& path, const std::string& body);
    RawReply Get(const std::string& path);
    Reply Post(const std::string& path, const engine::json::Value& body) { return PostText(path, body.Dump()); }
    // POST /v1/ads/request.
    Reply RequestAd(const std::string& appKey, const std::string& unit);
    // POST /v1/ads/event; no placement member when `placement` is empty.
    Reply Report(const std::string& appKey, const std::string& adId, const std::string& event,
                 const std::string& placement = {});
    // A filled ad's id, failing the test when the request is not filled.
    std::string FilledAd(const std::string& appKey, const std::string& unit);

private:
    std::string mDirectory;
    std::string mDatabasePath;
    std::string mSettingsPath;
    std::unique_ptr<AdnetServer> mServer;
};

}  // namespace adnet::testing
