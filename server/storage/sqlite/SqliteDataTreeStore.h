/*
 * Backs the DataTreeStore interface with a SQLite database that is held by reference and so must
 * outlive the store, while the static row delete takes a connection so it can join an open
 * transaction.
 */
#pragma once
#include "server/storage/DataTreeStore.h"

namespace server {

class SqliteConnection;
class SqliteDatabase;

class SqliteDataTreeStore final : public DataTreeStore {
public:
    explicit SqliteDataTreeStore(SqliteDatabase& database) : mDatabase(database) {}

    Result<std::optional<std::string>> Read(const std::string& rootKey) override;
    Status Update(const std::string& rootKey, const std::string& ownerUid, const Change& change) override;

    // Removes a node inside the caller's transaction (account deletion).
    static Status DeleteRow(SqliteConnection& connection, const std::string& rootKey);

private:
    SqliteDatabase& mDatabase;
};

}  // namespace server
