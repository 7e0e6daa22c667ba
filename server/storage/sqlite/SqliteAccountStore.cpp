/*
 * Keeps accounts, device bindings and refresh-token sessions in SQLite. Lookups run in a Read
 * callback and pass their statement to a shared row reader that depends on the SELECT's column
 * order. Changes run in a Write callback, which returns the status and carries any yes or no out
 * through a captured flag. RequireAccount and DeleteRows instead work on a connection their caller
 * already holds. A device's secret hash sits in the account row while the account exists;
 * DeleteRows copies it to device_release, where Create compares it before the id is taken again.
 */
#include "server/storage/sqlite/SqliteAccountStore.h"

#include "server/storage/sqlite/SqliteDatabase.h"

namespace server {
namespace {

// The order is a contract: ReadAccount fetches these columns by index from 0, and Create binds
// them by position from 1, so created_ms is column 7 when read and parameter 8 when written.
// FindLiveAccount spells out the same order with a table prefix. A new column has to be added in
// all of these places.
#define TV_ACCOUNT_COLUMNS "uid, kind, device_id, device_secret_hash, provider_subject, display_name, email, created_ms"

// Takes a statement that is bound but not yet stepped and consumes its first row. Anything other
// than a row, an error included, gives nullopt, so callers cannot tell a failed query from an
// absent account.
std::optional<Account> ReadAccount(SqliteStatement& statement) {
    if (statement.Step() != SqliteStatement::StepResult::Row) return std::nullopt;
    Account account;
    account.uid = statement.Text(0);
    account.kind = static_cast<AccountKind>(statement.Int64(1));
    account.deviceId = statement.Text(2);
    account.deviceSecretHash = statement.Text(3);
    account.providerSubject = statement.Text(4);
    account.displayName = statement.Text(5);
    account.email = statement.Text(6);
    account.createdMs = statement.Int64(7);
    return account;
}

// Rows the last statement changed. Its own scope resets the cached statement, so it can be asked again.
std::int64_t Changes(SqliteConnection& connection) {
    // SQLite's changes() reports the latest INSERT, UPDATE or DELETE on this connection, and a
    // SELECT leaves it alone. Call this straight after the statement of interest, since the next
    // write replaces the count.
    SqliteStatement changes = connection.Prepare("SELECT changes()");
    return changes.Step() == SqliteStatement::StepResult::Row ? changes.Int64(0) : 0;
}

// Expects id, uid, refresh_hash, created_ms, expires_ms, revoked, in that order. Both session
// lookups select them so.
std::optional<Session> ReadSession(SqliteStatement& statement) {
    if (statement.Step() != SqliteStatement::StepResult::Row) return std::nullopt;
    Session session;
    session.id = statement.Text(0);
    session.uid = statement.Text(1);
    session.refreshHash = statement.Text(2);
    session.createdMs = statement.Int64(3);
    session.expiresMs = statement.Int64(4);
    session.revoked = statement.Int64(5) != 0;
    return session;
}

}  // namespace

std::optional<Account> SqliteAccountStore::FindByUid(const std::string& uid) {
    return mDatabase.Read([&](SqliteConnection& connection) {
        SqliteStatement statement = connection.Prepare("SELECT " TV_ACCOUNT_COLUMNS " FROM account WHERE uid = ?");
        statement.Bind(1, uid);
        return ReadAccount(statement);
    });
}

std::optional<Account> SqliteAccountStore::FindByDevice(const std::string& deviceId) {
    return mDatabase.Read([&](SqliteConnection& connection) {
        SqliteStatement statement =
            connection.Prepare("SELECT " TV_ACCOUNT_COLUMNS " FROM account WHERE device_id = ?");
        statement.Bind(1, deviceId);
        return ReadAccount(statement);
    });
}

// The kind is part of the key because a subject is meaningful within one provider: the same text
// under Google and Apple names two different accounts.
std::optional<Account> SqliteAccountStore::FindByProvider(AccountKind kind, const std::string& subject) {
    return mDatabase.Read([&](SqliteConnection& connection) {
        SqliteStatement statement = connection.Prepare(
            "SELECT " TV_ACCOUNT_COLUMNS " FROM account WHERE kind = ? AND provider_subject = ?");
        statement.Bind(1, static_cast<int>(kind)).Bind(2, subject);
        return ReadAccount(statement);
    });
}

// The check of a released device id and the insert share one Write callback, so the binding is
// examined and taken over together. Accounts without a device id skip the check.
Status SqliteAccountStore::Create(const Account& account) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        if (!account.deviceId.empty()) {
            SqliteStatement released = connection.Prepare("SELECT secret_hash FROM device_release WHERE device_id = ?");
            released.Bind(1, account.deviceId);
            const SqliteStatement::StepResult step = released.Step();
            // No row means the id was not released by a deletion, and a row with the same hash is
            // the former owner returning; both go on to the insert. A differing hash stops here
            // with the binding still in place.
            if (step == SqliteStatement::StepResult::Row && released.Text(0) != account.deviceSecretHash) {
                return Status(StatusCode::PermissionDenied, "this device is bound to another secret");
            }
            if (step == SqliteStatement::StepResult::Error) return released.Fail("device_release.read");
            // From here the new account row carries the hash, so the released copy is dropped.
            // Matching no row also counts as success, which is the usual case for a device seen
            // for the first time.
            SqliteStatement claimed = connection.Prepare("DELETE FROM device_release WHERE device_id = ?");
            claimed.Bind(1, account.deviceId);
            if (!claimed.Run()) return claimed.Fail("device_release.delete");
        }
        SqliteStatement statement = connection.Prepare(
            "INSERT INTO account (" TV_ACCOUNT_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        statement.Bind(1, account.uid).Bind(2, static_cast<int>(account.kind));
        // Empty device ids and subjects are stored as NULL so the partial unique indexes skip them.
        if (account.deviceId.empty()) {
            statement.BindNull(3).BindNull(4);
        } else {
            statement.Bind(3, account.deviceId).Bind(4, account.deviceSecretHash);
        }
        if (account.providerSubject.empty()) {
            statement.BindNull(5);
        } else {
            statement.Bind(5, account.providerSubject);
        }
        statement.Bind(6, account.displayName).Bind(7, account.email).Bind(8, account.createdMs);
        // A constraint failure is told apart from other failures so that a uid, device or subject
        // already in use comes back as AlreadyExists instead of a storage error.
        if (statement.Run()) return Status::Ok();
        if (statement.FailedOnConstraint()) return Status(StatusCode::AlreadyExists, "the account exists");
        return statement.Fail("account.create");
    });
}

// A device id can be bound in either of two tables, so both are cleared in one Write callback. The
// flag becomes true if either statement touched a row.
Result<bool> SqliteAccountStore::UnbindDevice(const std::string& deviceId) {
    bool unbound = false;
    const Status status = mDatabase.Write([&](SqliteConnection& connection) {
        SqliteStatement released = connection.Prepare("DELETE FROM device_release WHERE device_id = ?");
        released.Bind(1, deviceId);
        if (!released.Run()) return released.Fail("device_release.delete");
        // This count has to be read before the UPDATE below, which would overwrite it. With one
        // released row and no account, the counts are 1 and then 0, and the result is still true.
        unbound = Changes(connection) > 0;
        // The account itself stays, with its uid and sessions untouched. The hash written here is
        // the one BindDeviceSecret looks for in its WHERE clause, so the two literals must stay
        // equal.
        SqliteStatement account = connection.Prepare("UPDATE account SET device_secret_hash = '' WHERE device_id = ?");
        account.Bind(1, deviceId);
        if (!account.Run()) return account.Fail("account.unbind_device");
        unbound = unbound || Changes(connection) > 0;
        return Status::Ok();
    });
    if (!status.IsOk()) return status;
    return unbound;
}

Result<bool> SqliteAccountStore::BindDeviceSecret(const std::string& uid, const std::string& deviceSecretHash) {
    bool bound = false;
    const Status status = mDatabase.Write([&](SqliteConnection& connection) {
        // Testing the old hash inside the UPDATE makes check and change one step. If two sign-ins
        // try to bind the same account, the first changes one row and the second matches none, so
        // its secret does not replace the first.
        SqliteStatement statement =
            connection.Prepare("UPDATE account SET device_secret_hash = ? WHERE uid = ? AND device_secret_hash = ''");
        statement.Bind(1, deviceSecretHash).Bind(2, uid);
        if (!statement.Run()) return statement.Fail("account.bind_device");
        // Zero rows covers both an account already bound and an unknown uid; the caller gets false
        // for either, not an error.
        bound = Changes(connection) == 1;
        return Status::Ok();
    });
    if (!status.IsOk()) return status;
    return bound;
}

// Both fields are overwritten together, so a caller changing one has to pass the current value of
// the other. An unknown uid changes no row and still answers Ok.
Status SqliteAccountStore::UpdateProfile(const std::string& uid, const std::string& displayName,
                                         const std::string& email) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        SqliteStatement statement =
            connection.Prepare("UPDATE account SET display_name = ?, email = ? WHERE uid = ?");
        statement.Bind(1, displayName).Bind(2, email).Bind(3, uid);
        return statement.Run() ? Status::Ok() : statement.Fail("account.update_profile");
    });
}

Status SqliteAccountStore::CreateSession(const Session& session) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        // A sign-in that found the account just before its deletion must not open a session after it.
        Status owned = RequireAccount(connection, session.uid);
        if (!owned.IsOk()) return owned;
        // The revoked column is fixed at 0 in the SQL, so a new session starts live whatever
        // session.revoked holds.
        SqliteStatement statement = connection.Prepare(
            "INSERT INTO session (id, uid, refresh_hash, created_ms, expires_ms, revoked) VALUES (?, ?, ?, ?, ?, 0)");
        statement.Bind(1, session.id).Bind(2, session.uid).Bind(3, session.refreshHash);
        statement.Bind(4, session.createdMs).Bind(5, session.expiresMs);
        return statement.Run() ? Status::Ok() : statement.Fail("session.create");
    });
}

// Matches the current hash only, and does not filter on revocation or expiry. Callers have to look
// at the returned revoked and expiresMs fields before honouring the token.
std::optional<Session> SqliteAccountStore::FindSessionByRefreshHash(const std::string& refreshHash) {
    return mDatabase.Read([&](SqliteConnection& connection) {
        SqliteStatement statement = connection.Prepare(
            "SELECT id, uid, refresh_hash, created_ms, expires_ms, revoked FROM session WHERE refresh_hash = ?");
        statement.Bind(1, refreshHash);
        return ReadSession(statement);
    });
}

// Reached after a token has been replaced: the retired hash leads to its session through
// session_id. The returned refreshHash is the session's current one, not the hash searched for.
// Revoked sessions are returned as well.
std::optional<Session> SqliteAccountStore::FindSessionByRetiredHash(const std::string& refreshHash) {
    return mDatabase.Read([&](SqliteConnection& connection) {
        SqliteStatement statement = connection.Prepare(
            "SELECT s.id, s.uid, s.refresh_hash, s.created_ms, s.expires_ms, s.revoked FROM session_retired r "
            "JOIN session s ON s.id = r.session_id WHERE r.refresh_hash = ?");
        statement.Bind(1, refreshHash);
        return ReadSession(statement);
    });
}

// Swaps the hash, records the old one as retired and trims the retired list within one Write
// callback, so a replaced token stays recognisable from the moment it stops being current.
Result<bool> SqliteAccountStore::RotateRefresh(const std::string& sessionId, const std::string& oldHash,
                                               const std::string& newHash, std::int64_t newExpiresMs) {
    bool rotated = false;
    const Status status = mDatabase.Write([&](SqliteConnection& connection) {
        SqliteStatement statement = connection.Prepare(
            "UPDATE session SET refresh_hash = ?, expires_ms = ? WHERE id = ? AND refresh_hash = ? AND revoked = 0");
        statement.Bind(1, newHash).Bind(2, newExpiresMs).Bind(3, sessionId).Bind(4, oldHash);
        if (!statement.Run()) return statement.Fail("session.rotate");
        SqliteStatement changes = connection.Prepare("SELECT changes()");
        // Read before the retire insert, which would replace the count.
        rotated = changes.Step() == SqliteStatement::StepResult::Row && changes.Int64(0) == 1;
        // Losing the race is an answer, not a failure: the status is Ok and the flag stays false.
        // Returning here also keeps a hash that was not replaced out of the retired list.
        if (!rotated) return Status::Ok();
        SqliteStatement retire =
            connection.Prepare("INSERT OR IGNORE INTO session_retired (refresh_hash, session_id) VALUES (?, ?)");
        retire.Bind(1, oldHash).Bind(2, sessionId);
        if (!retire.Run()) return retire.Fail("session_retired.insert");
        // Only the newest few: a family refreshed every hour for months would otherwise keep thousands.
        SqliteStatement prune = connection.Prepare(
            "DELETE FROM session_retired WHERE session_id = ?1 AND id <= (SELECT id FROM session_retired "
            "WHERE session_id = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)");
        prune.Bind(1, sessionId).Bind(2, std::int64_t{kRetiredKept});
        return prune.Run() ? Status::Ok() : prune.Fail("session_retired.prune");
    });
    if (!status.IsOk()) return status;
    return rotated;
}

// The row is marked, not deleted, so both hash lookups can still find it and show it as revoked.
// RotateRefresh and FindLiveAccount refuse it from then on. Repeating the call, or naming an
// unknown session, still answers Ok.
Status SqliteAccountStore::RevokeSession(const std::string& sessionId) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        SqliteStatement statement = connection.Prepare("UPDATE session SET revoked = 1 WHERE id = ?");
        statement.Bind(1, sessionId);
        return statement.Run() ? Status::Ok() : statement.Fail("session.revoke");
    });
}

// One joined query checks the account, the session and their link, so a session id belonging to
// another uid finds nothing. Revoking a session takes effect at the next lookup, even for an
// access token not yet expired.
std::optional<Account> SqliteAccountStore::FindLiveAccount(const std::string& uid, const std::string& sessionId,
                                                           std::int64_t nowMs) {
    return mDatabase.Read([&](SqliteConnection& connection) {
        SqliteStatement statement = connection.Prepare(
            "SELECT a.uid, a.kind, a.device_id, a.device_secret_hash, a.provider_subject, a.display_name, a.email, "
            "a.created_ms FROM account a JOIN session s ON s.uid = a.uid "
            "WHERE a.uid = ? AND s.id = ? AND s.revoked = 0 AND s.expires_ms > ?");
        statement.Bind(1, uid).Bind(2, sessionId).Bind(3, nowMs);
        return ReadAccount(statement);
    });
}

// Works on the caller's connection so that the check belongs to the same transaction as the write
// it guards. Done means the query ran and found no account, which is kept apart from a query that
// failed.
Status SqliteAccountStore::RequireAccount(SqliteConnection& connection, const std::string& uid) {
    SqliteStatement statement = connection.Prepare("SELECT 1 FROM account WHERE uid = ?");
    statement.Bind(1, uid);
    switch (statement.Step()) {
        case SqliteStatement::StepResult::Row: return Status::Ok();
        case SqliteStatement::StepResult::Done:
            return Status(StatusCode::Unauthenticated, "the account was deleted: sign in again");
        default: return statement.Fail("account.require");
    }
}

// Opens no transaction of its own and stops at the first failing statement, leaving earlier
// deletions for the caller's transaction to undo. Data tree and leaderboard rows are not touched
// here.
Status SqliteAccountStore::DeleteRows(SqliteConnection& connection, const Account& account) {
    // Retired hashes hold no uid and are found through the session table, so they must go before
    // the sessions. In the other order the subquery would be empty and the hashes would stay
    // behind.
    SqliteStatement retired =
        connection.Prepare("DELETE FROM session_retired WHERE session_id IN (SELECT id FROM session WHERE uid = ?)");
    retired.Bind(1, account.uid);
    if (!retired.Run()) return retired.Fail("session_retired.delete");
    SqliteStatement sessions = connection.Prepare("DELETE FROM session WHERE uid = ?");
    sessions.Bind(1, account.uid);
    if (!sessions.Run()) return sessions.Fail("session.delete");
    // Same dependency as above: waiting messages are found through the account's tokens, so the
    // tokens are deleted after them.
    SqliteStatement messages = connection.Prepare(
        "DELETE FROM messaging_message WHERE token IN (SELECT token FROM messaging_token WHERE uid = ?)");
    messages.Bind(1, account.uid);
    if (!messages.Run()) return messages.Fail("messaging_message.delete");
    SqliteStatement tokens = connection.Prepare("DELETE FROM messaging_token WHERE uid = ?");
    tokens.Bind(1, account.uid);
    if (!tokens.Run()) return tokens.Fail("messaging_token.delete");
    // The game uploads its analytics and crash logs under its device id; other clients may use the uid.
    const std::string& deviceOrUid = account.deviceId.empty() ? account.uid : account.deviceId;
    // Without a device id both parameters hold the uid, and the repeated value in IN changes
    // nothing.
    SqliteStatement events = connection.Prepare("DELETE FROM analytics_event WHERE user_id IN (?, ?)");
    events.Bind(1, account.uid).Bind(2, deviceOrUid);
    if (!events.Run()) return events.Fail("analytics_event.delete");
    SqliteStatement crashes = connection.Prepare("DELETE FROM crash_entry WHERE user_id IN (?, ?)");
    crashes.Bind(1, account.uid).Bind(2, deviceOrUid);
    if (!crashes.Run()) return crashes.Fail("crash_entry.delete");
    if (!account.deviceId.empty()) {
        // The device id stays its device's: only its secret claims it for a new account.
        SqliteStatement release = connection.Prepare(
            "INSERT INTO device_release (device_id, secret_hash) VALUES (?, ?) "
            "ON CONFLICT (device_id) DO UPDATE SET secret_hash = excluded.secret_hash");
        release.Bind(1, account.deviceId).Bind(2, account.deviceSecretHash);
        if (!release.Run()) return release.Fail("device_release.insert");
    }
    // Once this row is gone, RequireAccount answers Unauthenticated for the uid, so CreateSession
    // can no longer add a session to it.
    SqliteStatement row = connection.Prepare("DELETE FROM account WHERE uid = ?");
    row.Bind(1, account.uid);
    return row.Run() ? Status::Ok() : row.Fail("account.delete");
}

}  // namespace server
