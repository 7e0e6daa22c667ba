#pragma once
// GET /getServerInfo -> {"country": "XX"} for the caller's address; GET /health -> {"status": "ok"};
// GET /metrics -> Prometheus text.
namespace server {

class Router;
struct ServerContext;

class InfoEndpoints {
public:
    static void Register(Router& router, ServerContext& context);
};

}  // namespace server
