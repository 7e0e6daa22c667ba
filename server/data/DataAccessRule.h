#pragma once
// Who may read and write what: "UserData/{id}" and everything below it, only for the player whose
// id it is (the device id of an anonymous account, the uid of a Google or Apple account).
// Everything else — the root, "UserData" itself, other players' nodes, other top-level keys — is
// denied to everyone.
#include "server/data/DataPath.h"
#include "server/storage/AccountStore.h"

namespace server {

class DataAccessRule {
public:
    static constexpr const char* kUserDataKey = "UserData";

    static bool Allows(const Account& caller, const DataPath& path);
};

}  // namespace server
