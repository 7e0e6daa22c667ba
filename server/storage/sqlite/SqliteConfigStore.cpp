/*
 * Keeps configuration as key and value rows beside a version number that rises when a change
 * touches a row. Set and Remove alter config_value, ask SQLite how many rows that touched, and
 * raise the version if there were any; SeedIfNew raises it once for its whole list. Each of them
 * runs in one write transaction, so a failure at any step rolls back values and version together.
 */
#include "server/storage/sqlite/SqliteConfigStore.h"

#include "server/storage/sqlite/SqliteDatabase.h"

namespace server {
namespace {

// config_meta holds one row (id 1) with the version; it is created by the first change, so its
// absence means "never configured".
Status BumpVersion(SqliteConnection& connection) {
    SqliteStatement statement = connection.Prepare(
        "INSERT INTO config_meta (id, version) VALUES (1, 1) ON CONFLICT (id) DO UPDATE SET version = version + 1");
    return statement.Run() ? Status::Ok() : statement.Fail("config_meta.bump");
}

// changes() counts the rows of the connection's latest finished INSERT, UPDATE or DELETE. Call
// this on the same connection straight after the write and before BumpVersion, whose own write
// would replace the count.
Status Changes(SqliteConnection& connection, std::int64_t& changes) {
    SqliteStatement statement = connection.Prepare("SELECT changes()");
    if (statement.Step() != SqliteStatement::StepResult::Row) return statement.Fail("config.changes");
    changes = statement.Int64(0);
    return Status::Ok();
}

}  // namespace

Result<ConfigSnapshot> SqliteConfigStore::Snapshot() {
    // One read transaction covers both queries, so a write landing between them cannot pair an old
    // version with new values.
    return mDatabase.Snapshot([&](SqliteConnection& connection) -> Result<ConfigSnapshot> {
        ConfigSnapshot snapshot;
        SqliteStatement version = connection.Prepare("SELECT version FROM config_meta WHERE id = 1");
        const SqliteStatement::StepResult found = version.Step();
        if (found == SqliteStatement::StepResult::Error) return version.Fail("config_meta.read");
        if (found == SqliteStatement::StepResult::Row) snapshot.version = version.Int64(0);
        SqliteStatement values = connection.Prepare("SELECT key, value FROM config_value ORDER BY key");
        SqliteStatement::StepResult step;
        while ((step = values.Step()) == SqliteStatement::StepResult::Row) {
            snapshot.values.emplace_back(values.Text(0), values.Text(1));
        }
        if (step == SqliteStatement::StepResult::Error) return values.Fail("config_value.list");
        return snapshot;
    });
}

Status SqliteConfigStore::Set(const std::string& key, const std::string& value) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        // Storing the value a key already has touches no row. With a key at "1" and the version at
        // 4, setting "1" again leaves 4, while setting "2" gives 5.
        SqliteStatement statement = connection.Prepare(
            "INSERT INTO config_value (key, value) VALUES (?, ?) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value WHERE value IS NOT excluded.value");
        statement.Bind(1, key).Bind(2, value);
        if (!statement.Run()) return statement.Fail("config_value.set");
        std::int64_t changes = 0;
        Status status = Changes(connection, changes);
        if (!status.IsOk() || changes == 0) return status;
        return BumpVersion(connection);
    });
}

Result<bool> SqliteConfigStore::Remove(const std::string& key) {
    std::int64_t changes = 0;
    Status status = mDatabase.Write([&](SqliteConnection& connection) {
        SqliteStatement statement = connection.Prepare("DELETE FROM config_value WHERE key = ?");
        statement.Bind(1, key);
        if (!statement.Run()) return statement.Fail("config_value.remove");
        Status counted = Changes(connection, changes);
        if (!counted.IsOk() || changes == 0) return counted;
        return BumpVersion(connection);
    });
    // The count is filled in before the commit, so it means something only once the transaction
    // has succeeded.
    if (!status.IsOk()) return status;
    return changes > 0;
}

Status SqliteConfigStore::SeedIfNew(const std::vector<std::pair<std::string, std::string>>& values) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        SqliteStatement meta = connection.Prepare("SELECT version FROM config_meta WHERE id = 1");
        const SqliteStatement::StepResult found = meta.Step();
        if (found == SqliteStatement::StepResult::Error) return meta.Fail("config_meta.read");
        // Any version row ends the seeding, even if every key has been removed since, so removed
        // keys are not brought back.
        if (found == SqliteStatement::StepResult::Row) return Status::Ok();
        for (const auto& [key, value] : values) {
            // A key listed twice keeps its first value.
            SqliteStatement statement = connection.Prepare(
                "INSERT INTO config_value (key, value) VALUES (?, ?) ON CONFLICT (key) DO NOTHING");
            statement.Bind(1, key).Bind(2, value);
            if (!statement.Run()) return statement.Fail("config_value.seed");
        }
        // An empty list still creates the version row, so a later seed finds it and changes
        // nothing.
        return BumpVersion(connection);
    });
}

}  // namespace server
