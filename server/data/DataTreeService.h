#pragma once
// Reads and writes of raw JSON at a data tree path, under the access rule. Each player's
// "UserData/{id}" node is stored as one JSON document; a path below it addresses a member inside.
//
// The tree holds no nulls and no empty objects: writing null (or a value that is empty once its
// nulls are dropped) removes the node, and parents left empty go with it. A missing node reads as
// not existing. Limits: keys as DataPath says, depth kMaxDepth (path plus value nesting), one
// player's whole node at most kMaxNodeBytes of compact JSON.
#include <cstddef>
#include <optional>

#include "engine/json/Value.h"
#include "server/base/Result.h"
#include "server/data/DataPath.h"
#include "server/storage/AccountStore.h"
#include "server/storage/DataTreeStore.h"

namespace server {

class DataTreeService {
public:
    static constexpr std::size_t kMaxNodeBytes = 128 * 1024;

    explicit DataTreeService(DataTreeStore& store) : mStore(store) {}

    // nullopt when nothing is stored at the path. PermissionDenied outside the caller's node.
    Result<std::optional<engine::json::Value>> Get(const Account& caller, const std::string& path);
    // Replaces whatever the path held.
    Status Set(const Account& caller, const std::string& path, const engine::json::Value& value);

private:
    DataTreeStore& mStore;
};

}  // namespace server
