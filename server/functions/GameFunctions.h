#pragma once
// Adds the game's three callable functions to a registry.
namespace server {

class FunctionRegistry;
class LeaderboardService;
class Storage;

class GameFunctions {
public:
    // `leaderboards` and `storage` must outlive the registry's calls.
    static void Register(FunctionRegistry& registry, LeaderboardService& leaderboards, Storage& storage);
};

}  // namespace server
