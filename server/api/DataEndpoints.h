#pragma once
// POST /v1/data/get and /v1/data/set: the data tree, under its access rule.
namespace server {

class Router;
struct ServerContext;

class DataEndpoints {
public:
    static void Register(Router& router, ServerContext& context);
};

}  // namespace server
