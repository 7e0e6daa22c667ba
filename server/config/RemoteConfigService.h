#pragma once
// Remote configuration: text values by key with a version tag. The game's keys are checked for the
// type the game reads them as; other keys are accepted as any text (new keys reach old clients,
// which ignore them).
//
//   "TimeBetween2IntersGameplay"  whole number of seconds >= 0   (game default 119)
//   "TimeBetween2IntersGeneral"   whole number of seconds >= 0   (game default 29)
//   "AutoFindNextBlock"           "true" or "false"              (game default true)
//   "NewGameList"                 a JSON array of {"Id", "Name", "LogoLink"} objects
//
// A new database starts with the first three at the game's defaults, so an operator sees them
// in `config list`. Keys: 1..kMaxKeyBytes of [A-Za-z0-9_]; values at most kMaxValueBytes.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "server/base/Result.h"
#include "server/storage/ConfigStore.h"

namespace server {

class RemoteConfigService {
public:
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxValueBytes = 64 * 1024;

    static constexpr const char* kTimeBetween2IntersGameplay = "TimeBetween2IntersGameplay";
    static constexpr const char* kTimeBetween2IntersGeneral = "TimeBetween2IntersGeneral";
    static constexpr const char* kAutoFindNextBlock = "AutoFindNextBlock";
    static constexpr const char* kNewGameList = "NewGameList";

    explicit RemoteConfigService(ConfigStore& store) : mStore(store) {}

    // Seeds the defaults into a never-configured store.
    Status Initialize();
    Result<ConfigSnapshot> Snapshot() { return mStore.Snapshot(); }
    Status Set(const std::string& key, const std::string& value);
    Result<bool> Remove(const std::string& key) { return mStore.Remove(key); }

    static Status Check(const std::string& key, const std::string& value);
    static std::vector<std::pair<std::string, std::string>> Defaults();

private:
    ConfigStore& mStore;
};

}  // namespace server
