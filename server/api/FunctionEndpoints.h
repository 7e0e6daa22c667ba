#pragma once
// POST /v1/functions/{name}: request {"data": ...}, reply {"result": ...} (200) or
// {"error": {"status", "message"}} with the status's HTTP code. Every function needs a signed-in
// caller.
namespace server {

class Router;
struct ServerContext;

class FunctionEndpoints {
public:
    static void Register(Router& router, ServerContext& context);
};

}  // namespace server
