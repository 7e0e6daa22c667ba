#pragma once
// POST /v1/analytics/events and /v1/analytics/crashes: batched uploads. No sign-in needed (the
// game's first event comes before sign-in); the rate limit bounds them.
namespace server {

class Router;
struct ServerContext;

class AnalyticsEndpoints {
public:
    static void Register(Router& router, ServerContext& context);
};

}  // namespace server
