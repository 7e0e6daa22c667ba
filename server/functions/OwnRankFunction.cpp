/*
 * Answers the caller's rank and score on a named board. Bad arguments and leaderboard failures
 * come back as a Status, while an unknown board is a normal reply whose "result" is false.
 */
#include "server/functions/OwnRankFunction.h"

#include "server/functions/Arguments.h"
#include "server/leaderboard/LeaderboardService.h"

namespace server {

using engine::json::Value;

Result<Value> OwnRankFunction::operator()(const Account& caller, const Value& data) const {
    Status status = Arguments::RequireObject(data);
    if (!status.IsOk()) return status;
    status = Arguments::RequireOwnUserId(data, caller);
    if (!status.IsOk()) return status;
    Result<std::string> boardName = Arguments::String(data, "leaderboard", true);
    if (!boardName) return boardName.GetStatus();

    Value result = Value::MakeObject();
    const std::optional<Board> board = Boards::FromName(boardName.Value());
    if (!board) {
        result.Set("result", false);
        result.Set("error", "unknown leaderboard: " + boardName.Value());
        return result;
    }
    // Asks by the account's player id, because the "userId" argument may have held the uid
    // instead.
    Result<RankAnswer> rank = mLeaderboards.Rank(*board, caller.PlayerId());
    if (!rank) return rank.GetStatus();
    Value body = Value::MakeObject();
    body.Set("rank", rank.Value().rank);
    // Without an entry the score is sent as 0, which a real entry could also hold, so the rank has
    // to tell the two apart.
    body.Set("score", rank.Value().hasEntry ? rank.Value().value : std::int64_t{0});
    result.Set("result", true);
    result.Set("body", std::move(body));
    return result;
}

}  // namespace server
