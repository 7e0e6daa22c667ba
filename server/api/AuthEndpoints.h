#pragma once
// POST /v1/auth/anonymous, /v1/auth/idp, /v1/auth/refresh, /v1/auth/signout; GET /v1/auth/user;
// with development sign-in on, GET /dev/idp/jwks and POST /dev/idp/token.
namespace server {

class Router;
struct ServerContext;

class AuthEndpoints {
public:
    static void Register(Router& router, ServerContext& context);
};

}  // namespace server
