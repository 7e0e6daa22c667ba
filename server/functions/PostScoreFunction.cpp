/*
 * Checks the arguments of a score post in turn and returns the first failing status unchanged. The
 * accepted values go to the leaderboard service, which checks their ranges and lengths, and its
 * success becomes a small JSON object.
 */
#include "server/functions/PostScoreFunction.h"

#include "server/functions/Arguments.h"
#include "server/leaderboard/LeaderboardService.h"

namespace server {

using engine::json::Value;

Result<Value> PostScoreFunction::operator()(const Account& caller, const Value& data) const {
    Status status = Arguments::RequireObject(data);
    if (!status.IsOk()) return status;
    // Posting under another player's id ends here, before any other argument is read.
    status = Arguments::RequireOwnUserId(data, caller);
    if (!status.IsOk()) return status;
    Result<std::string> name = Arguments::String(data, "userName", false);
    if (!name) return name.GetStatus();
    Result<std::string> country = Arguments::String(data, "countryCode", false);
    if (!country) return country.GetStatus();
    Result<std::int64_t> score = Arguments::Integer(data, "score");
    if (!score) return score.GetStatus();

    status = mLeaderboards.Post(caller, name.Value(), country.Value(), score.Value());
    if (!status.IsOk()) return status;
    Value result = Value::MakeObject();
    result.Set("result", true);
    return result;
}

}  // namespace server
