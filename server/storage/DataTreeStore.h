#pragma once
// The data tree's nodes as stored: one JSON document (compact text) per root key, the
// "UserData/{id}" node of one player. Reads and writes below a root go through Update, which
// runs the change inside one transaction so concurrent writers of a node cannot lose each other's
// changes.
#include <functional>
#include <optional>
#include <string>

#include "server/base/Result.h"

namespace server {

class DataTreeStore {
public:
    // `node` holds the current text (nullopt when absent); the change edits it in place (nullopt
    // removes the node). A change that answers an error leaves the node untouched.
    using Change = std::function<Status(std::optional<std::string>& node)>;

    virtual ~DataTreeStore() = default;

    virtual Result<std::optional<std::string>> Read(const std::string& rootKey) = 0;
    // `ownerUid`: the account the node belongs to, checked inside the change's transaction (Unauthenticated
    // once it is deleted), so a write racing the deletion never leaves the node behind.
    virtual Status Update(const std::string& rootKey, const std::string& ownerUid, const Change& change) = 0;
};

}  // namespace server
