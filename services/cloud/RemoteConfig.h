#pragma once
// Remote configuration: in-app defaults, a fetch from the backend, activation, typed reads.
//
//   remoteConfig.SetDefaultsAsync(defaults);   // an object: {"TimeBetween2IntersGameplay": 119, ...}
//   remoteConfig.FetchAsync(0);                // 0: always ask the backend
//   remoteConfig.ActivateAsync();              // fetched values become the active ones
//   remoteConfig.GetValue("AutoFindNextBlock").BooleanValue();
//
// Reads look at the active values, then the defaults, then answer an empty StaticValue. Fetched values
// wait until activated; activated ones are kept in "cloud_remote_config.json" in the data directory
// and are active again from the next start, before any fetch. A fetch within `cacheExpirationSeconds`
// of the last successful one answers at once without asking; otherwise it asks with the version it
// has (ETag), and the backend answers "unchanged" (304) or the new values. No sign-in is needed.
//
// Threads: every call from any thread; fetch and activate complete on the SDK thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Value.h"
#include "services/cloud/CloudTask.h"
#include "services/cloud/ConfigValue.h"
#include "services/cloud/PrivateFile.h"

namespace services::cloud {

class BackendConnection;

class RemoteConfig {
public:
    explicit RemoteConfig(BackendConnection& connection);
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Replaces the defaults with the members of `defaults` (strings, numbers, booleans; other values
    // are kept as their JSON text). Completes at once; not an object: InvalidArgument.
    CloudTask<void> SetDefaultsAsync(const engine::json::Value& defaults);
    CloudTask<void> FetchAsync(double cacheExpirationSeconds = 43200.0);
    // True when the fetched values differ from the active ones and have become active.
    CloudTask<bool> ActivateAsync();
    ConfigValue GetValue(std::string_view key) const;

private:
    struct Snapshot {
        std::string version;
        std::map<std::string, std::string> values;

        bool operator==(const Snapshot& other) const { return version == other.version && values == other.values; }
    };

    void LoadActive();
    void SaveActive(const Snapshot& active) const;

    BackendConnection& mConnection;
    PrivateFile mFile;

    mutable std::mutex mMutex;
    std::map<std::string, std::string, std::less<>> mDefaults;
    Snapshot mActive;
    std::optional<Snapshot> mFetched;
    std::int64_t mFetchedAtMs = 0;
};

}  // namespace services::cloud
