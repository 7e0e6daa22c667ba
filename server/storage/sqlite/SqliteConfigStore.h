/*
 * Declares the ConfigStore kept in SQLite; it caches nothing and borrows the database, which must
 * outlive it, so each call works on the rows as stored.
 */
#pragma once
#include "server/storage/ConfigStore.h"

namespace server {

class SqliteDatabase;

class SqliteConfigStore final : public ConfigStore {
public:
    explicit SqliteConfigStore(SqliteDatabase& database) : mDatabase(database) {}

    Result<ConfigSnapshot> Snapshot() override;
    Status Set(const std::string& key, const std::string& value) override;
    Result<bool> Remove(const std::string& key) override;
    Status SeedIfNew(const std::vector<std::pair<std::string, std::string>>& values) override;

private:
    SqliteDatabase& mDatabase;
};

}  // namespace server
