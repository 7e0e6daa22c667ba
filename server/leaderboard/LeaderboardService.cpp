/*
 * Validates leaderboard requests and turns boards into numbered sessions before calling the store.
 * Post checks the value, name and country code first, so a refused post never reaches the store,
 * then sends one request covering all boards. Rank uses the session current at the call, while Top
 * takes the session from its caller.
 */
#include "server/leaderboard/LeaderboardService.h"

#include "server/base/ControlCharacters.h"

namespace server {

Status LeaderboardService::CheckName(const std::string& name) {
    if (name.size() > kMaxNameBytes) {
        return {StatusCode::InvalidArgument, "userName is longer than " + std::to_string(kMaxNameBytes) + " bytes"};
    }
    if (HasControlCharacter(name)) return {StatusCode::InvalidArgument, "userName holds a control character"};
    return Status::Ok();
}

// An empty code passes, as the loop has nothing to refuse. The comparisons are plain ASCII ranges,
// so the locale plays no part and each byte of an accented letter is refused.
Status LeaderboardService::CheckCountryCode(const std::string& countryCode) {
    if (countryCode.size() > kMaxCountryBytes) {
        return {StatusCode::InvalidArgument, "countryCode is longer than 3 characters"};
    }
    for (char c : countryCode) {
        const bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return {StatusCode::InvalidArgument, "countryCode holds a character other than a letter or digit"};
    }
    return Status::Ok();
}

Status LeaderboardService::Post(const Account& player, const std::string& name, const std::string& countryCode,
                                std::int64_t value) {
    if (value < 0 || value > kMaxValue) {
        return {StatusCode::InvalidArgument, "score must be between 0 and " + std::to_string(kMaxValue)};
    }
    Status status = CheckName(name);
    if (!status.IsOk()) return status;
    status = CheckCountryCode(countryCode);
    if (!status.IsOk()) return status;

    ScorePost post;
    // PlayerId keys the entry and may be a device id; the uid travels separately because the store
    // checks the account by it.
    post.playerId = player.PlayerId();
    post.ownerUid = player.uid;
    post.name = name;
    post.countryCode = countryCode;
    post.value = value;
    // One clock reading for the three boards, so a post at a period's edge lands in one consistent set.
    post.nowMs = mClock.NowMs();
    for (Board board : Boards::kAll) {
        post.sessions.push_back({static_cast<int>(board), Boards::SessionOf(board, post.nowMs)});
    }
    return mStore.Post(post);
}

Result<RankAnswer> LeaderboardService::Rank(Board board, const std::string& playerId) {
    return mStore.Rank({static_cast<int>(board), CurrentSession(board)}, playerId);
}

Result<std::vector<ScoreEntry>> LeaderboardService::Top(Board board, std::int64_t session, int limit) {
    // The limit is refused rather than clamped: 100 passes, 0 and 101 are errors.
    if (limit < 1 || limit > kMaxTopLimit) {
        return Status(StatusCode::InvalidArgument, "limit must be between 1 and " + std::to_string(kMaxTopLimit));
    }
    return mStore.Top({static_cast<int>(board), session}, limit);
}

}  // namespace server
