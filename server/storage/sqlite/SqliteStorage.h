#pragma once
// The embedded default: every store in one SQLite file (WAL). Opening creates the schema when the
// file is new; the schema version lives in PRAGMA user_version.
#include <memory>
#include <string>

#include "server/base/Result.h"
#include "server/storage/Storage.h"
#include "server/storage/sqlite/SqliteAccountStore.h"
#include "server/storage/sqlite/SqliteAnalyticsStore.h"
#include "server/storage/sqlite/SqliteConfigStore.h"
#include "server/storage/sqlite/SqliteDataTreeStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"
#include "server/storage/sqlite/SqliteLeaderboardStore.h"
#include "server/storage/sqlite/SqliteMessagingStore.h"

namespace server {

class SqliteStorage final : public Storage {
public:
    static constexpr int kSchemaVersion = 1;

    // What to do with a file that is not a database, or a damaged one. A served backend refuses (DataLoss),
    // so an operator's data is never put away unseen; the game's own in-process backend moves it aside as
    // "<path>.corrupt-<UTC time>" (with its -wal and -shm files, kept for inspection), logs
    // "storage.corrupt_moved_aside" and starts a fresh database, or else the player would stay offline on
    // every later start.
    enum class UnusableFile { Refuse, MoveAside };

    // `connections`: the pool size, about the number of request threads. `missing`: whether a file
    // that does not exist is created with its schema or refused.
    static Result<std::unique_ptr<SqliteStorage>> Open(
        const std::string& path, int connections, SqliteDatabase::Missing missing = SqliteDatabase::Missing::Create,
        UnusableFile unusable = UnusableFile::Refuse);

    AccountStore& Accounts() override { return mAccounts; }
    DataTreeStore& DataTree() override { return mDataTree; }
    LeaderboardStore& Leaderboards() override { return mLeaderboards; }
    ConfigStore& Config() override { return mConfig; }
    AnalyticsStore& Analytics() override { return mAnalytics; }
    MessagingStore& Messaging() override { return mMessaging; }

    Status DeleteAccount(const Account& account) override;

private:
    SqliteStorage();
    static Result<std::unique_ptr<SqliteStorage>> OpenFile(const std::string& path, int connections,
                                                           SqliteDatabase::Missing missing);

    SqliteDatabase mDatabase;
    SqliteAccountStore mAccounts;
    SqliteDataTreeStore mDataTree;
    SqliteLeaderboardStore mLeaderboards;
    SqliteConfigStore mConfig;
    SqliteAnalyticsStore mAnalytics;
    SqliteMessagingStore mMessaging;
};

}  // namespace server
