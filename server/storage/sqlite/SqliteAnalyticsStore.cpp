/*
 * Stores analytics events and crash entries in two SQLite tables, counts them and deletes old
 * ones. Both append methods write a whole batch in one transaction, the counts read both tables
 * from one snapshot, and pruning spreads its deletes over short transactions. A failed statement's
 * status travels back through the database's write or snapshot call to the caller.
 */
#include "server/storage/sqlite/SqliteAnalyticsStore.h"

#include "server/storage/sqlite/SqliteDatabase.h"

namespace server {

Status SqliteAnalyticsStore::AppendEvents(const std::vector<AnalyticsEvent>& events) {
    if (events.empty()) return Status::Ok();
    return mDatabase.Write([&](SqliteConnection& connection) {
        for (const AnalyticsEvent& event : events) {
            // Preparing inside the loop costs a cache lookup after the first event, since the
            // connection keeps the statement under the literal's address.
            SqliteStatement statement = connection.Prepare(
                "INSERT INTO analytics_event (name, params, user_id, client_ms, received_ms) VALUES (?, ?, ?, ?, ?)");
            statement.Bind(1, event.name).Bind(2, event.paramsJson).Bind(3, event.userId);
            statement.Bind(4, event.clientMs).Bind(5, event.receivedMs);
            // Leaving with the failure rolls back the events inserted before it, so a batch is
            // stored whole or not at all.
            if (!statement.Run()) return statement.Fail("analytics_event.insert");
        }
        return Status::Ok();
    });
}

Status SqliteAnalyticsStore::AppendCrashes(const std::vector<CrashEntry>& entries) {
    if (entries.empty()) return Status::Ok();
    return mDatabase.Write([&](SqliteConnection& connection) {
        for (const CrashEntry& entry : entries) {
            SqliteStatement statement = connection.Prepare(
                "INSERT INTO crash_entry (kind, message, user_id, client_ms, received_ms) VALUES (?, ?, ?, ?, ?)");
            statement.Bind(1, entry.kind).Bind(2, entry.message).Bind(3, entry.userId);
            statement.Bind(4, entry.clientMs).Bind(5, entry.receivedMs);
            if (!statement.Run()) return statement.Fail("crash_entry.insert");
        }
        return Status::Ok();
    });
}

Result<AnalyticsCounts> SqliteAnalyticsStore::Counts() {
    return mDatabase.Snapshot([&](SqliteConnection& connection) -> Result<AnalyticsCounts> {
        AnalyticsCounts counts;
        SqliteStatement events = connection.Prepare(
            "SELECT name, COUNT(*) AS n FROM analytics_event GROUP BY name ORDER BY n DESC, name ASC");
        SqliteStatement::StepResult step;
        while ((step = events.Step()) == SqliteStatement::StepResult::Row) {
            counts.events.emplace_back(events.Text(0), events.Int64(1));
        }
        // The loop also ends on an error, so without this check a partial tally would pass for a
        // full one.
        if (step == SqliteStatement::StepResult::Error) return events.Fail("analytics_event.count");
        SqliteStatement crashes = connection.Prepare("SELECT kind, COUNT(*) FROM crash_entry GROUP BY kind");
        while ((step = crashes.Step()) == SqliteStatement::StepResult::Row) {
            // Any kind other than "exception" counts as a log, and several may occur, hence the
            // addition: two such kinds with 3 and 4 rows add 7.
            const std::string kind = crashes.Text(0);
            (kind == "exception" ? counts.crashExceptions : counts.crashLogs) += crashes.Int64(1);
        }
        if (step == SqliteStatement::StepResult::Error) return crashes.Fail("crash_entry.count");
        return counts;
    });
}

// In chunks, each its own transaction: a first prune of months of rows must not hold the write lock
// from every player's request until it is done.
Status SqliteAnalyticsStore::PruneBefore(std::int64_t cutoffMs) {
    for (const char* sql :
         {"DELETE FROM analytics_event WHERE id IN "
          "(SELECT id FROM analytics_event WHERE received_ms < ? LIMIT ?)",
          "DELETE FROM crash_entry WHERE id IN (SELECT id FROM crash_entry WHERE received_ms < ? LIMIT ?)"}) {
        // Starts at a full chunk so the loop runs at least once. With 12,000 old rows the passes
        // delete 5,000, 5,000 and 2,000, and the short one ends it; with exactly 10,000 a third
        // pass deletes 0.
        std::int64_t deleted = kPruneChunkRows;
        while (deleted == kPruneChunkRows) {
            Status status = mDatabase.Write([&](SqliteConnection& connection) {
                SqliteStatement statement = connection.Prepare(sql);
                statement.Bind(1, cutoffMs).Bind(2, kPruneChunkRows);
                if (!statement.Run()) return statement.Fail("analytics.prune");
                deleted = connection.Changes();
                return Status::Ok();
            });
            // Chunks committed before the failure stay deleted, so a later call continues from
            // there.
            if (!status.IsOk()) return status;
        }
    }
    return Status::Ok();
}

}  // namespace server
