#pragma once
// Remote configuration: a key -> value map (values are text; clients convert) and a version that
// grows with every change, so clients can ask "anything newer than N?".
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/base/Result.h"

namespace server {

struct ConfigSnapshot {
    std::int64_t version = 0;
    std::vector<std::pair<std::string, std::string>> values;  // sorted by key
};

class ConfigStore {
public:
    virtual ~ConfigStore() = default;

    virtual Result<ConfigSnapshot> Snapshot() = 0;
    // Each call that changes something bumps the version; an unchanged value leaves it.
    virtual Status Set(const std::string& key, const std::string& value) = 0;
    virtual Result<bool> Remove(const std::string& key) = 0;
    // Writes `values` only when the store has never held any configuration (the first start).
    virtual Status SeedIfNew(const std::vector<std::pair<std::string, std::string>>& values) = 0;
};

}  // namespace server
