/*
 * Keeps each player's best value per board and session in lb_entry, and beside it a tally in
 * lb_count of how many entries hold each value, so a rank can be summed without walking the
 * players. Posts go through PostOne, which reads the stored value and then inserts, raises or
 * merely renames; removal goes through DeleteRows. Both adjust the tally with AddToCount on the
 * connection that changes the entry, and the two tables must change together or ranks drift. Rank
 * reads the tally for values above the player's, while Top reads the entries themselves.
 */
#include "server/storage/sqlite/SqliteLeaderboardStore.h"

#include <optional>

#include "server/storage/sqlite/SqliteAccountStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace server {
namespace {

// Only the sign of `delta` counts: a positive one adds a single entry, anything else takes a
// single one off, whatever its size.
Status AddToCount(SqliteConnection& connection, const BoardSession& session, std::int64_t value, int delta) {
    if (delta > 0) {
        // The upsert covers both the first and later holders of a value: the first post of 700
        // creates the row with entries = 1, and a second player reaching 700 turns it into 2.
        SqliteStatement statement = connection.Prepare(
            "INSERT INTO lb_count (board, session, value, entries) VALUES (?, ?, ?, 1) "
            "ON CONFLICT (board, session, value) DO UPDATE SET entries = entries + 1");
        statement.Bind(1, session.board).Bind(2, session.session).Bind(3, value);
        return statement.Run() ? Status::Ok() : statement.Fail("lb_count.increment");
    }
    // If no row matches, the update changes nothing and is still a success, so a missing tally row
    // is not reported here.
    SqliteStatement statement = connection.Prepare(
        "UPDATE lb_count SET entries = entries - 1 WHERE board = ? AND session = ? AND value = ?");
    statement.Bind(1, session.board).Bind(2, session.session).Bind(3, value);
    if (!statement.Run()) return statement.Fail("lb_count.decrement");
    // Empty rows go, so a rank never sums over values nobody holds any more.
    SqliteStatement prune = connection.Prepare(
        "DELETE FROM lb_count WHERE board = ? AND session = ? AND value = ? AND entries <= 0");
    prune.Bind(1, session.board).Bind(2, session.session).Bind(3, value);
    return prune.Run() ? Status::Ok() : prune.Fail("lb_count.prune");
}

// The player's value in the session, read and released before the caller writes.
Result<std::optional<std::int64_t>> ReadValue(SqliteConnection& connection, const BoardSession& session,
                                              const std::string& playerId) {
    SqliteStatement current =
        connection.Prepare("SELECT value FROM lb_entry WHERE board = ? AND session = ? AND player = ?");
    current.Bind(1, session.board).Bind(2, session.session).Bind(3, playerId);
    switch (current.Step()) {
        case SqliteStatement::StepResult::Row: return std::optional<std::int64_t>(current.Int64(0));
        // Having no entry is an answer, not a failure: the Result succeeds and holds an empty
        // optional. Callers must therefore test the Result first and the optional second.
        case SqliteStatement::StepResult::Done: return std::optional<std::int64_t>();
        case SqliteStatement::StepResult::Error: break;
    }
    return current.Fail("lb_entry.read");
}

// Applies one post to one session. With 500 stored, a post of 700 rewrites the entry and moves one
// count from 500 to 700; a post of 300 changes only name and country. The first post inserts the
// entry and counts it.
Status PostOne(SqliteConnection& connection, const ScorePost& post, const BoardSession& session) {
    Result<std::optional<std::int64_t>> current = ReadValue(connection, session, post.playerId);
    if (!current) return current.GetStatus();

    if (!current.Value()) {
        SqliteStatement insert = connection.Prepare(
            "INSERT INTO lb_entry (board, session, player, name, value, country, reached_ms) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, session.board).Bind(2, session.session).Bind(3, post.playerId).Bind(4, post.name);
        insert.Bind(5, post.value).Bind(6, post.countryCode).Bind(7, post.nowMs);
        if (!insert.Run()) return insert.Fail("lb_entry.insert");
        return AddToCount(connection, session, post.value, +1);
    }

    const std::int64_t oldValue = *current.Value();
    // An equal value lands here too, so reached_ms keeps the time the value was first reached and
    // repeating a score doesn't cost the player their place among ties in Top.
    if (post.value <= oldValue) {
        SqliteStatement rename = connection.Prepare(
            "UPDATE lb_entry SET name = ?, country = ? WHERE board = ? AND session = ? AND player = ?");
        rename.Bind(1, post.name).Bind(2, post.countryCode).Bind(3, session.board).Bind(4, session.session);
        rename.Bind(5, post.playerId);
        return rename.Run() ? Status::Ok() : rename.Fail("lb_entry.rename");
    }
    SqliteStatement raise = connection.Prepare(
        "UPDATE lb_entry SET name = ?, country = ?, value = ?, reached_ms = ? "
        "WHERE board = ? AND session = ? AND player = ?");
    raise.Bind(1, post.name).Bind(2, post.countryCode).Bind(3, post.value).Bind(4, post.nowMs);
    raise.Bind(5, session.board).Bind(6, session.session).Bind(7, post.playerId);
    if (!raise.Run()) return raise.Fail("lb_entry.raise");
    // Uses the value read before the update, since the entry no longer holds it. Without this step
    // the player would count at both 500 and 700, and everyone below 500 would rank one place too
    // low.
    Status status = AddToCount(connection, session, oldValue, -1);
    if (!status.IsOk()) return status;
    return AddToCount(connection, session, post.value, +1);
}

}  // namespace

// The account check and all the sessions share one Write call, and the check comes before any
// entry is touched. An empty ownerUid skips it. The first failing status ends the loop and becomes
// the result.
Status SqliteLeaderboardStore::Post(const ScorePost& post) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        if (!post.ownerUid.empty()) {
            Status owned = SqliteAccountStore::RequireAccount(connection, post.ownerUid);
            if (!owned.IsOk()) return owned;
        }
        for (const BoardSession& session : post.sessions) {
            Status status = PostOne(connection, post, session);
            if (!status.IsOk()) return status;
        }
        return Status::Ok();
    });
}

// Does the work of Post for a whole batch inside one Write. Posts apply in order and see earlier
// ones: 500 then 700 for the same new player inserts first and raises second. A failure at any
// post stops the rest.
Status SqliteLeaderboardStore::PostMany(const std::vector<ScorePost>& posts) {
    return mDatabase.Write([&](SqliteConnection& connection) {
        for (const ScorePost& post : posts) {
            if (!post.ownerUid.empty()) {
                Status owned = SqliteAccountStore::RequireAccount(connection, post.ownerUid);
                if (!owned.IsOk()) return owned;
            }
            for (const BoardSession& session : post.sessions) {
                Status status = PostOne(connection, post, session);
                if (!status.IsOk()) return status;
            }
        }
        return Status::Ok();
    });
}

// The rank is zero-based and shared by ties. With one entry at 900, two at 700 and one at 500,
// both holders of 700 get 1 and the holder of 500 gets 3. Value and tally are read inside one
// Snapshot call because they must describe the same moment.
Result<RankAnswer> SqliteLeaderboardStore::Rank(const BoardSession& session, const std::string& playerId) {
    return mDatabase.Snapshot([&](SqliteConnection& connection) -> Result<RankAnswer> {
        Result<std::optional<std::int64_t>> current = ReadValue(connection, session, playerId);
        if (!current) return current.GetStatus();
        RankAnswer answer;
        if (!current.Value()) return answer;
        answer.hasEntry = true;
        answer.value = *current.Value();
        // SUM over no rows is NULL, which COALESCE turns into 0 for the leader. The aggregate
        // yields a row even then, so any other step result is treated as an error.
        SqliteStatement above = connection.Prepare(
            "SELECT COALESCE(SUM(entries), 0) FROM lb_count WHERE board = ? AND session = ? AND value > ?");
        above.Bind(1, session.board).Bind(2, session.session).Bind(3, answer.value);
        if (above.Step() != SqliteStatement::StepResult::Row) return above.Fail("lb_count.sum");
        answer.rank = above.Int64(0);
        return answer;
    });
}

// Equal values are ordered by who reached them first, then by player id, so the list has one
// definite order even where Rank gives the same number. SQLite reads a negative limit as no limit.
Result<std::vector<ScoreEntry>> SqliteLeaderboardStore::Top(const BoardSession& session, int limit) {
    return mDatabase.Read([&](SqliteConnection& connection) -> Result<std::vector<ScoreEntry>> {
        SqliteStatement statement = connection.Prepare(
            "SELECT player, name, country, value, reached_ms FROM lb_entry WHERE board = ? AND session = ? "
            "ORDER BY value DESC, reached_ms ASC, player ASC LIMIT ?");
        statement.Bind(1, session.board).Bind(2, session.session).Bind(3, limit);
        std::vector<ScoreEntry> entries;
        SqliteStatement::StepResult step;
        while ((step = statement.Step()) == SqliteStatement::StepResult::Row) {
            ScoreEntry& entry = entries.emplace_back();
            entry.playerId = statement.Text(0);
            entry.name = statement.Text(1);
            entry.countryCode = statement.Text(2);
            entry.value = statement.Int64(3);
            entry.reachedMs = statement.Int64(4);
        }
        // The loop ends on Done and on Error alike, so the last step has to be examined before a
        // partial list could pass for a full one.
        if (step == SqliteStatement::StepResult::Error) return statement.Fail("lb_entry.top");
        return entries;
    });
}

// The entries are the only source for which tallies to lower, so they are listed first, counted
// off next and deleted last. A player without entries passes through with success.
Status SqliteLeaderboardStore::DeleteRows(SqliteConnection& connection, const std::string& playerId) {
    std::vector<std::pair<BoardSession, std::int64_t>> held;
    {
        // The inner block releases this statement before the writes below begin on the same
        // connection.
        SqliteStatement entries = connection.Prepare("SELECT board, session, value FROM lb_entry WHERE player = ?");
        entries.Bind(1, playerId);
        SqliteStatement::StepResult step;
        while ((step = entries.Step()) == SqliteStatement::StepResult::Row) {
            held.push_back({BoardSession{static_cast<int>(entries.Int64(0)), entries.Int64(1)}, entries.Int64(2)});
        }
        if (step == SqliteStatement::StepResult::Error) return entries.Fail("lb_entry.list");
    }
    for (const auto& [session, value] : held) {
        Status status = AddToCount(connection, session, value, -1);
        if (!status.IsOk()) return status;
    }
    SqliteStatement remove = connection.Prepare("DELETE FROM lb_entry WHERE player = ?");
    remove.Bind(1, playerId);
    return remove.Run() ? Status::Ok() : remove.Fail("lb_entry.delete");
}

}  // namespace server
