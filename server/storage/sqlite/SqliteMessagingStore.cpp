/*
 * Stores messaging tokens and a queue of messages per token. Enqueue copies a message into one row
 * for each registered token it addresses, and TakePending later hands a token its rows and deletes
 * them in the same Write. A message therefore reaches only tokens registered when it was queued.
 */
#include "server/storage/sqlite/SqliteMessagingStore.h"

#include "server/storage/sqlite/SqliteAccountStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace server {

// A known token is moved to the given uid and its last_seen_ms renewed, while created_ms keeps the
// first registration time. An empty uid skips the account check and is stored as it is.
Status SqliteMessagingStore::RegisterToken(const std::string& token, const std::string& uid, std::int64_t nowMs) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        if (!uid.empty()) {
            Status owned = SqliteAccountStore::RequireAccount(connection, uid);
            if (!owned.IsOk()) return owned;
        }
        SqliteStatement statement = connection.Prepare(
            "INSERT INTO messaging_token (token, uid, created_ms, last_seen_ms) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (token) DO UPDATE SET uid = excluded.uid, last_seen_ms = excluded.last_seen_ms");
        statement.Bind(1, token).Bind(2, uid).Bind(3, nowMs).Bind(4, nowMs);
        return statement.Run() ? Status::Ok() : statement.Fail("messaging_token.register");
    });
}

Result<bool> SqliteMessagingStore::HasToken(const std::string& token) {
    return mDatabase.Read([&](SqliteConnection& connection) -> Result<bool> {
        SqliteStatement statement = connection.Prepare("SELECT 1 FROM messaging_token WHERE token = ?");
        statement.Bind(1, token);
        const SqliteStatement::StepResult step = statement.Step();
        if (step == SqliteStatement::StepResult::Error) return statement.Fail("messaging_token.read");
        return step == SqliteStatement::StepResult::Row;
    });
}

Result<std::int64_t> SqliteMessagingStore::Enqueue(const std::string& token, const std::string& from,
                                                   const std::string& payloadJson, std::int64_t nowMs) {
    // Lives outside the lambda because the Write callback hands back only a Status.
    std::int64_t queued = 0;
    Status status = mDatabase.Write([&](SqliteConnection& connection) {
        // One statement for "this token" and "every token": an empty token selects them all.
        SqliteStatement statement = connection.Prepare(
            "INSERT INTO messaging_message (token, sender, payload, created_ms) "
            "SELECT token, ?, ?, ? FROM messaging_token WHERE ? = '' OR token = ?");
        // The token is bound twice, once for the empty test and once for the match. An
        // unregistered token selects no rows, so the call succeeds and returns 0; an empty one
        // with three tokens registered returns 3.
        statement.Bind(1, from).Bind(2, payloadJson).Bind(3, nowMs).Bind(4, token).Bind(5, token);
        if (!statement.Run()) return statement.Fail("messaging_message.enqueue");
        // changes() reports on the latest insert, update or delete of this same connection, so
        // nothing may write between the insert and this query.
        SqliteStatement changes = connection.Prepare("SELECT changes()");
        if (changes.Step() != SqliteStatement::StepResult::Row) return changes.Fail("messaging_message.changes");
        queued = changes.Int64(0);
        return Status::Ok();
    });
    if (!status.IsOk()) return status;
    return queued;
}

// Takes the lowest ids first, up to `limit`. If a delete fails, the status is returned and the
// messages already gathered are not handed out.
Result<std::vector<PendingMessage>> SqliteMessagingStore::TakePending(const std::string& token, int limit) {
    std::vector<PendingMessage> messages;
    Status status = mDatabase.Write([&](SqliteConnection& connection) {
        {
            // Reading is finished and the statement released before the deletes start on the table
            // it walks.
            SqliteStatement pending = connection.Prepare(
                "SELECT id, sender, payload, created_ms FROM messaging_message WHERE token = ? ORDER BY id LIMIT ?");
            pending.Bind(1, token).Bind(2, limit);
            SqliteStatement::StepResult step;
            while ((step = pending.Step()) == SqliteStatement::StepResult::Row) {
                messages.push_back({pending.Int64(0), pending.Text(1), pending.Text(2), pending.Int64(3)});
            }
            if (step == SqliteStatement::StepResult::Error) return pending.Fail("messaging_message.pending");
        }
        for (const PendingMessage& message : messages) {
            // Deletes by id, not by token, so messages beyond the limit stay queued: with five
            // waiting and a limit of 2, three remain for the next call.
            SqliteStatement remove = connection.Prepare("DELETE FROM messaging_message WHERE id = ?");
            remove.Bind(1, message.id);
            if (!remove.Run()) return remove.Fail("messaging_message.take");
        }
        return Status::Ok();
    });
    if (!status.IsOk()) return status;
    return messages;
}

}  // namespace server
