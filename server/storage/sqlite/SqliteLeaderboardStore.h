#pragma once
#include "server/storage/LeaderboardStore.h"

namespace server {

class SqliteConnection;
class SqliteDatabase;

// Entries in lb_entry (one row per board, session and player), the per-value counts in lb_count.
// A rank is SUM(entries) over the count rows above the player's value: as many rows as there are
// distinct higher values, whatever the number of players.
class SqliteLeaderboardStore final : public LeaderboardStore {
public:
    explicit SqliteLeaderboardStore(SqliteDatabase& database) : mDatabase(database) {}

    Status Post(const ScorePost& post) override;
    Status PostMany(const std::vector<ScorePost>& posts) override;
    Result<RankAnswer> Rank(const BoardSession& session, const std::string& playerId) override;
    Result<std::vector<ScoreEntry>> Top(const BoardSession& session, int limit) override;

    // Every entry of the player on every board and session, with the counts kept right, inside the
    // caller's transaction.
    static Status DeleteRows(SqliteConnection& connection, const std::string& playerId);

private:
    SqliteDatabase& mDatabase;
};

}  // namespace server
