/*
 * Puts the game's callable functions into a registry, each under its own kName. The registry holds
 * them as small function objects that keep only a reference to the service they use.
 */
#include "server/functions/GameFunctions.h"

#include "server/functions/DeleteAccountFunction.h"
#include "server/functions/FunctionRegistry.h"
#include "server/functions/OwnRankFunction.h"
#include "server/functions/PostScoreFunction.h"

namespace server {

void GameFunctions::Register(FunctionRegistry& registry, LeaderboardService& leaderboards, Storage& storage) {
    registry.Add(PostScoreFunction::kName, PostScoreFunction(leaderboards));
    registry.Add(OwnRankFunction::kName, OwnRankFunction(leaderboards));
    registry.Add(DeleteAccountFunction::kName, DeleteAccountFunction(storage));
}

}  // namespace server
