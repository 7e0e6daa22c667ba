#pragma once
#include "server/storage/AccountStore.h"

namespace server {

// Forward declarations suffice because both types appear here only as references, which spares
// includers the SQLite wrapper's header.
class SqliteConnection;
class SqliteDatabase;

class SqliteAccountStore final : public AccountStore {
public:
    explicit SqliteAccountStore(SqliteDatabase& database) : mDatabase(database) {}

    std::optional<Account> FindByUid(const std::string& uid) override;
    std::optional<Account> FindByDevice(const std::string& deviceId) override;
    std::optional<Account> FindByProvider(AccountKind kind, const std::string& subject) override;
    Status Create(const Account& account) override;
    Result<bool> UnbindDevice(const std::string& deviceId) override;
    Result<bool> BindDeviceSecret(const std::string& uid, const std::string& deviceSecretHash) override;
    Status UpdateProfile(const std::string& uid, const std::string& displayName, const std::string& email) override;

    Status CreateSession(const Session& session) override;
    std::optional<Session> FindSessionByRefreshHash(const std::string& refreshHash) override;
    Result<bool> RotateRefresh(const std::string& sessionId, const std::string& oldHash, const std::string& newHash,
                               std::int64_t newExpiresMs) override;
    Status RevokeSession(const std::string& sessionId) override;
    std::optional<Session> FindSessionByRetiredHash(const std::string& refreshHash) override;
    std::optional<Account> FindLiveAccount(const std::string& uid, const std::string& sessionId,
                                           std::int64_t nowMs) override;

    // Inside a write's transaction: Unauthenticated once the account `uid` is gone. Writes made for a
    // player check it there, so one authenticated before a deletion committed cannot leave a row after it
    // (writes are serialized, so the deletion is either wholly before the check or wholly after the write).
    static Status RequireAccount(SqliteConnection& connection, const std::string& uid);
    // The account's part of a deletion, inside the caller's transaction.
    static Status DeleteRows(SqliteConnection& connection, const Account& account);

private:
    // Not owned: the database must outlive this store.
    SqliteDatabase& mDatabase;
};

}  // namespace server
