/*
 * Opens one SQLite file as the storage for all the stores, creating its tables and checking its
 * schema version before anyone can use it. Open makes the first attempt through OpenFile and, if
 * the file proves damaged and the caller allows it, moves the file aside and tries once more.
 * OpenFile signals damage with DataLoss, and that code alone triggers the second attempt. The
 * stores share a single database object, which lets DeleteAccount clear rows belonging to several
 * of them in one Write.
 */
#include "server/storage/sqlite/SqliteStorage.h"

#include "engine/core/CorruptFile.h"
#include "server/base/LogLine.h"

namespace server {
namespace {

// Runs at each open of a file whose version is not newer, so every statement must be harmless when
// repeated. IF NOT EXISTS also means that editing a table here leaves existing files with their
// old columns. The partial unique indexes on account cover only rows where the device id or
// provider subject is set. lb_entry_order follows the sort order of the leaderboard's Top query,
// so the two should change together.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS account (
    uid TEXT PRIMARY KEY,
    kind INTEGER NOT NULL,
    device_id TEXT,
    device_secret_hash TEXT,
    provider_subject TEXT,
    display_name TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    created_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE UNIQUE INDEX IF NOT EXISTS account_device ON account (device_id) WHERE device_id IS NOT NULL;
CREATE UNIQUE INDEX IF NOT EXISTS account_provider ON account (kind, provider_subject)
    WHERE provider_subject IS NOT NULL;

CREATE TABLE IF NOT EXISTS device_release (
    device_id TEXT PRIMARY KEY,
    secret_hash TEXT NOT NULL
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS session (
    id TEXT PRIMARY KEY,
    uid TEXT NOT NULL,
    refresh_hash TEXT NOT NULL UNIQUE,
    created_ms INTEGER NOT NULL,
    expires_ms INTEGER NOT NULL,
    revoked INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS session_uid ON session (uid);
CREATE TABLE IF NOT EXISTS session_retired (
    id INTEGER PRIMARY KEY,
    refresh_hash TEXT NOT NULL UNIQUE,
    session_id TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS session_retired_session ON session_retired (session_id, id);

CREATE TABLE IF NOT EXISTS data_node (
    path TEXT PRIMARY KEY,
    json TEXT NOT NULL
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS lb_entry (
    board INTEGER NOT NULL,
    session INTEGER NOT NULL,
    player TEXT NOT NULL,
    name TEXT NOT NULL,
    value INTEGER NOT NULL,
    country TEXT NOT NULL,
    reached_ms INTEGER NOT NULL,
    PRIMARY KEY (board, session, player)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS lb_entry_order ON lb_entry (board, session, value DESC, reached_ms, player);
CREATE INDEX IF NOT EXISTS lb_entry_player ON lb_entry (player);

CREATE TABLE IF NOT EXISTS lb_count (
    board INTEGER NOT NULL,
    session INTEGER NOT NULL,
    value INTEGER NOT NULL,
    entries INTEGER NOT NULL,
    PRIMARY KEY (board, session, value)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS config_value (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS config_meta (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    version INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS analytics_event (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    params TEXT NOT NULL,
    user_id TEXT NOT NULL,
    client_ms INTEGER NOT NULL,
    received_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS analytics_event_name ON analytics_event (name);
CREATE INDEX IF NOT EXISTS analytics_event_received ON analytics_event (received_ms);
CREATE INDEX IF NOT EXISTS analytics_event_user ON analytics_event (user_id);
CREATE TABLE IF NOT EXISTS crash_entry (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL,
    message TEXT NOT NULL,
    user_id TEXT NOT NULL,
    client_ms INTEGER NOT NULL,
    received_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS crash_entry_received ON crash_entry (received_ms);
CREATE INDEX IF NOT EXISTS crash_entry_user ON crash_entry (user_id);

CREATE TABLE IF NOT EXISTS messaging_token (
    token TEXT PRIMARY KEY,
    uid TEXT NOT NULL,
    created_ms INTEGER NOT NULL,
    last_seen_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS messaging_token_uid ON messaging_token (uid);
CREATE TABLE IF NOT EXISTS messaging_message (
    id INTEGER PRIMARY KEY,
    token TEXT NOT NULL,
    sender TEXT NOT NULL,
    payload TEXT NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS messaging_message_token ON messaging_message (token, id);
)sql";

}  // namespace

// The stores are built on mDatabase, which is declared before them in the class: it is constructed
// first and destroyed last, and that order has to stay.
SqliteStorage::SqliteStorage()
    : mAccounts(mDatabase),
      mDataTree(mDatabase),
      mLeaderboards(mDatabase),
      mConfig(mDatabase),
      mAnalytics(mDatabase),
      mMessaging(mDatabase) {}

Result<std::unique_ptr<SqliteStorage>> SqliteStorage::Open(const std::string& path, int connections,
                                                           SqliteDatabase::Missing missing, UnusableFile unusable) {
    Result<std::unique_ptr<SqliteStorage>> opened = OpenFile(path, connections, missing);
    // A newer schema, a failed open or any error other than DataLoss returns here even under
    // MoveAside, so a file is moved only when it was found damaged.
    if (opened || opened.GetStatus().Code() != StatusCode::DataLoss || unusable == UnusableFile::Refuse) return opened;
    std::string failure;
    // The failed storage object was already destroyed when OpenFile returned, so its database
    // object is gone before the file is moved.
    const std::string movedTo = engine::MoveCorruptFileAside(path, failure);
    // An empty name means the move failed. The file stays where it is and the caller gets the
    // original DataLoss.
    if (movedTo.empty()) {
        LogLine("storage.corrupt_kept").Add("path", path).Add("error", failure).Error();
        return opened;
    }
    LogLine("storage.corrupt_moved_aside")
        .Add("path", path)
        .Add("moved_to", movedTo)
        .Add("error", opened.GetStatus().Message())
        .Error();
    // The last attempt: its result is returned as it is, even if it fails with DataLoss again.
    // `missing` still decides what happens now that the path is vacant.
    return OpenFile(path, connections, missing);
}

Result<std::unique_ptr<SqliteStorage>> SqliteStorage::OpenFile(const std::string& path, int connections,
                                                               SqliteDatabase::Missing missing) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage());
    if (Status status = storage->mDatabase.Open(path, connections < 1 ? 1 : connections, missing); !status.IsOk()) {
        LogLine("storage.open_failed").Add("path", path).Add("error", status.Message()).Error();
        return Status(status.Code(), "cannot open the database " + path + ": " + status.Message());
    }
    // Both are set inside the callback and read after it, because the returned Status alone cannot
    // tell damage or a newer schema from an ordinary failure.
    std::int64_t version = -1;
    bool damaged = false;
    Status status = storage->mDatabase.Write([&](SqliteConnection& connection) {
        SqliteStatement read = connection.Prepare("PRAGMA user_version");
        if (read.Step() != SqliteStatement::StepResult::Row) {
            damaged = connection.LastFailureIsUnusableFile();
            return read.Fail("schema.version");
        }
        version = read.Int64(0);
        // A new SQLite file reports 0, so it gets the tables and is then marked 1; a file at 1
        // goes through the same steps without change. A file at 2 is left untouched here and
        // refused after the Write.
        if (version > kSchemaVersion) return Status::Ok();
        if (!connection.Exec(kSchema)) {
            damaged = connection.LastFailureIsUnusableFile();
            return Status(StatusCode::Internal, "cannot create the schema");
        }
        // The version is set after the tables, so a file is not marked before its schema
        // statements succeeded. The 1 is written out in the SQL text and must be changed together
        // with kSchemaVersion.
        return connection.Exec("PRAGMA user_version = 1") ? Status::Ok()
                                                          : Status(StatusCode::Internal, "cannot set the schema version");
    });
    // Tested before `status`, which would otherwise return the callback's own error and hide from
    // Open that the file is damaged.
    if (damaged) return Status(StatusCode::DataLoss, "the database " + path + " is damaged");
    if (!status.IsOk()) return status;
    if (version > kSchemaVersion) {
        return Status(StatusCode::FailedPrecondition,
                      "the database " + path + " was written by a newer server (schema " + std::to_string(version) + ")");
    }
    return storage;
}

// Calls the stores' static delete functions with this connection, so all the deletes belong to one
// Write instead of one per store. Each step runs only if the one before succeeded, and the
// account's own rows go last. The data tree key is built from the player id: "p7" gives
// "UserData/p7".
Status SqliteStorage::DeleteAccount(const Account& account) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        Status status = SqliteLeaderboardStore::DeleteRows(connection, account.PlayerId());
        if (status.IsOk()) status = SqliteDataTreeStore::DeleteRow(connection, "UserData/" + account.PlayerId());
        if (status.IsOk()) status = SqliteAccountStore::DeleteRows(connection, account);
        return status;
    });
}

}  // namespace server
