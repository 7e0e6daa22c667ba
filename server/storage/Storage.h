#pragma once
// Everything the server keeps, behind one interface per store. SQLite (storage/sqlite) is the
// embedded default; a PostgreSQL or Redis implementation provides the same interfaces. The stores
// are safe to call from any number of threads at once.
#include "server/storage/AccountStore.h"
#include "server/storage/AnalyticsStore.h"
#include "server/storage/ConfigStore.h"
#include "server/storage/DataTreeStore.h"
#include "server/storage/LeaderboardStore.h"
#include "server/storage/MessagingStore.h"

namespace server {

class Storage {
public:
    virtual ~Storage() = default;

    virtual AccountStore& Accounts() = 0;
    virtual DataTreeStore& DataTree() = 0;
    virtual LeaderboardStore& Leaderboards() = 0;
    virtual ConfigStore& Config() = 0;
    virtual AnalyticsStore& Analytics() = 0;
    virtual MessagingStore& Messaging() = 0;

    // Removes the account, its sessions and messaging tokens, its data tree node
    // ("UserData/" + its player id) and all its leaderboard entries, in one transaction: either
    // everything goes or nothing does.
    virtual Status DeleteAccount(const Account& account) = 0;
};

}  // namespace server
