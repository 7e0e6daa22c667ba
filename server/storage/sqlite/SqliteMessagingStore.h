/*
 * Declares the MessagingStore kept in SQLite, with tokens and their queued messages behind one
 * interface. It borrows the database, which must outlive it. TakePending removes what it returns,
 * so a caller that drops the result loses those messages.
 */
#pragma once
#include "server/storage/MessagingStore.h"

namespace server {

class SqliteDatabase;

class SqliteMessagingStore final : public MessagingStore {
public:
    explicit SqliteMessagingStore(SqliteDatabase& database) : mDatabase(database) {}

    Status RegisterToken(const std::string& token, const std::string& uid, std::int64_t nowMs) override;
    Result<bool> HasToken(const std::string& token) override;
    Result<std::int64_t> Enqueue(const std::string& token, const std::string& from, const std::string& payloadJson,
                                 std::int64_t nowMs) override;
    Result<std::vector<PendingMessage>> TakePending(const std::string& token, int limit) override;

private:
    SqliteDatabase& mDatabase;
};

}  // namespace server
