#pragma once
// GET /v1/config: {"version": "N", "values": {key: text}} with ETag "N"; a request whose
// If-None-Match names the current version gets 304 and no body. No sign-in needed: the game reads
// its configuration before anyone signs in.
namespace server {

class Router;
struct ServerContext;

class ConfigEndpoints {
public:
    static void Register(Router& router, ServerContext& context);
};

}  // namespace server
