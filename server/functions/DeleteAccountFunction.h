#pragma once
// "pqTpPGK5BFiaEWEiGwQecORq": deletes the caller's account. Argument "userId" (the caller's own
// id). Removes the account, its sessions and messaging tokens, its data tree node and all its
// leaderboard entries in one transaction. Result: {"result": true}. The caller's tokens stop working
// at once.
#include "engine/json/Value.h"
#include "server/base/Result.h"
#include "server/storage/AccountStore.h"

namespace server {

class Storage;

class DeleteAccountFunction {
public:
    static constexpr const char* kName = "pqTpPGK5BFiaEWEiGwQecORq";

    explicit DeleteAccountFunction(Storage& storage) : mStorage(storage) {}

    Result<engine::json::Value> operator()(const Account& caller, const engine::json::Value& data) const;

private:
    Storage& mStorage;
};

}  // namespace server
