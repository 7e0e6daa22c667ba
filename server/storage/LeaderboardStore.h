#pragma once
// Leaderboard entries: one per player and board session, holding the player's highest value.
// Beside the entries the store keeps, per session, how many entries hold each value, updated in the
// same transaction as the entries, so a rank is a sum over the few distinct values above the
// player's instead of a count of rows (whose cost grows with the rank).
#include <cstdint>
#include <string>
#include <vector>

#include "server/base/Result.h"

namespace server {

// A board (0 Weekly, 1 Monthly, 2 Global) and one of its periods (the session key as a number).
struct BoardSession {
    int board = 0;
    std::int64_t session = 0;
};

struct ScorePost {
    std::string playerId;
    std::string name;
    std::string countryCode;
    std::int64_t value = 0;
    std::int64_t nowMs = 0;  // becomes the entry's reached time when the value rises
    std::vector<BoardSession> sessions;
    // The account the post is made for, checked inside the post's transaction (a post racing its
    // account's deletion is refused, never left behind). Empty for bulk loads, which have no accounts.
    std::string ownerUid;
};

struct ScoreEntry {
    std::string playerId;
    std::string name;
    std::string countryCode;
    std::int64_t value = 0;
    std::int64_t reachedMs = 0;  // when the player first reached `value` in this session
};

struct RankAnswer {
    bool hasEntry = false;
    std::int64_t rank = -1;   // entries with a higher value; -1 without an entry
    std::int64_t value = 0;
};

class LeaderboardStore {
public:
    virtual ~LeaderboardStore() = default;

    // In one transaction, for every session: create the entry, or raise its value when the post is
    // higher (stamping the reached time); the name and country code are updated either way.
    virtual Status Post(const ScorePost& post) = 0;
    // Many posts in one transaction, each as Post would apply it: for imports and bulk loads.
    virtual Status PostMany(const std::vector<ScorePost>& posts) = 0;
    virtual Result<RankAnswer> Rank(const BoardSession& session, const std::string& playerId) = 0;
    // Highest value first; ties by reached time, then player id, so the order is stable.
    virtual Result<std::vector<ScoreEntry>> Top(const BoardSession& session, int limit) = 0;
};

}  // namespace server
