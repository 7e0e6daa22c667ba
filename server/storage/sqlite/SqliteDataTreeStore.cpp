/*
 * Reads and changes JSON nodes stored one row per path in data_node. An update checks the owner's
 * account, reads the node, lets the caller's function alter it and stores the result. These steps
 * share one write transaction, so no other writer can slip in between the read and the write.
 */
#include "server/storage/sqlite/SqliteDataTreeStore.h"

#include "server/storage/sqlite/SqliteAccountStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace server {
namespace {

// Keeps three outcomes apart: a stored node gives its text, an absent one an empty optional, and a
// failed step a status.
Result<std::optional<std::string>> ReadNode(SqliteConnection& connection, const std::string& rootKey) {
    SqliteStatement statement = connection.Prepare("SELECT json FROM data_node WHERE path = ?");
    statement.Bind(1, rootKey);
    switch (statement.Step()) {
        case SqliteStatement::StepResult::Row: return std::optional<std::string>(statement.Text(0));
        case SqliteStatement::StepResult::Done: return std::optional<std::string>();
        case SqliteStatement::StepResult::Error: break;
    }
    return statement.Fail("data_node.read");
}

}  // namespace

Result<std::optional<std::string>> SqliteDataTreeStore::Read(const std::string& rootKey) {
    return mDatabase.Read([&](SqliteConnection& connection) { return ReadNode(connection, rootKey); });
}

Status SqliteDataTreeStore::Update(const std::string& rootKey, const std::string& ownerUid, const Change& change) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        Status owned = SqliteAccountStore::RequireAccount(connection, ownerUid);
        if (!owned.IsOk()) return owned;
        Result<std::optional<std::string>> current = ReadNode(connection, rootKey);
        if (!current) return current.GetStatus();
        std::optional<std::string> node = std::move(current).Value();
        // Runs under the database's write lock, so it must not start another write on the same
        // database, which would wait for itself.
        Status status = change(node);
        if (!status.IsOk()) return status;
        // The function deletes a node by emptying the optional; if there was none to begin with,
        // the delete matches no row and still succeeds.
        if (!node) return DeleteRow(connection, rootKey);
        SqliteStatement statement = connection.Prepare(
            "INSERT INTO data_node (path, json) VALUES (?, ?) ON CONFLICT (path) DO UPDATE SET json = excluded.json");
        statement.Bind(1, rootKey).Bind(2, *node);
        return statement.Run() ? Status::Ok() : statement.Fail("data_node.write");
    });
}

Status SqliteDataTreeStore::DeleteRow(SqliteConnection& connection, const std::string& rootKey) {
    SqliteStatement statement = connection.Prepare("DELETE FROM data_node WHERE path = ?");
    statement.Bind(1, rootKey);
    return statement.Run() ? Status::Ok() : statement.Fail("data_node.delete");
}

}  // namespace server
