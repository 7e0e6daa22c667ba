#pragma once
// Posting, ranking and top lists over the three boards. The periods are computed here from the
// server's clock, in UTC: a client never chooses the session it posts to.
//
// Limits: values 0..kMaxValue (a cube index; the count table has one row per distinct value, so the
// bound also bounds a rank's cost); names up to kMaxNameBytes bytes of UTF-8 without control
// characters; country codes empty or up to 3 letters and digits (ISO 3166 alpha-2 in practice).
#include <cstdint>
#include <string>
#include <vector>

#include "server/base/Clock.h"
#include "server/base/Result.h"
#include "server/leaderboard/Board.h"
#include "server/storage/AccountStore.h"
#include "server/storage/LeaderboardStore.h"

namespace server {

class LeaderboardService {
public:
    static constexpr std::int64_t kMaxValue = 255;
    static constexpr std::size_t kMaxNameBytes = 64;
    static constexpr std::size_t kMaxCountryBytes = 3;
    static constexpr int kMaxTopLimit = 100;

    LeaderboardService(LeaderboardStore& store, const Clock& clock) : mStore(store), mClock(clock) {}

    // Keeps the player's highest value on the current Weekly, Monthly and Global sessions, in one
    // transaction, and refreshes the name and country code on all three. Unauthenticated when the
    // account is deleted before the transaction runs.
    Status Post(const Account& player, const std::string& name, const std::string& countryCode, std::int64_t value);
    // On the board's current session.
    Result<RankAnswer> Rank(Board board, const std::string& playerId);
    Result<std::vector<ScoreEntry>> Top(Board board, std::int64_t session, int limit);

    std::int64_t CurrentSession(Board board) const { return Boards::SessionOf(board, mClock.NowMs()); }

    static Status CheckName(const std::string& name);
    static Status CheckCountryCode(const std::string& countryCode);

private:
    LeaderboardStore& mStore;
    const Clock& mClock;
};

}  // namespace server
