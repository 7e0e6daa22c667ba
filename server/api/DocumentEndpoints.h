#pragma once
// POST /v1/documents/query: the leaderboard documents
// "Leaderboard/{board}/Session/{key}/Score/{playerId}" with "Name", "Value", "CountryCode", ordered
// by "Value" descending (ties: who reached it first, then id). Read-only: no endpoint writes
// documents; only the post function changes them.
namespace server {

class Router;
struct ServerContext;

class DocumentEndpoints {
public:
    static void Register(Router& router, ServerContext& context);
};

}  // namespace server
