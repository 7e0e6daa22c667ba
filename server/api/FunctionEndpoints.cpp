/*
 * Exposes the function registry over HTTP: the rest of the path names the function, the body's
 * "data" member is its argument, and its result or error becomes the reply. The registry receives
 * the caller's account along with the argument.
 */
#include "server/api/FunctionEndpoints.h"

#include "server/api/Caller.h"
#include "server/api/JsonBody.h"
#include "server/api/Router.h"
#include "server/api/ServerContext.h"
#include "server/base/LogLine.h"
#include "server/functions/FunctionRegistry.h"

namespace server {

using engine::json::Value;

void FunctionEndpoints::Register(Router& router, ServerContext& context) {
    router.Prefix("POST", "/v1/functions/", [&context](const HttpRequest& request, HttpResponse& response) {
        const std::string& name = request.pathTail;
        // Checked before sign-in, so an unknown name answers NotFound even to a caller without
        // credentials.
        if (!context.functions.Has(name)) {
            return response.SetError({StatusCode::NotFound, "no function named " + name});
        }
        std::optional<Account> caller = Caller::Require(context.accounts, request, response);
        if (!caller) return;
        Result<Value> body = JsonBody::ParseObject(request);
        if (!body) return response.SetError(body.GetStatus());
        const Value* data = body.Value().Find("data");
        // Without "data" the function still runs, on a default-constructed Value.
        Result<Value> result = context.functions.Call(name, *caller, data ? *data : Value());
        if (!result) {
            // Other failures go back to the client without a log line here.
            if (result.GetStatus().Code() == StatusCode::PermissionDenied) {
                LogLine("function.permission_denied").Add("function", name).Add("uid", caller->uid).Warning();
            }
            return response.SetError(result.GetStatus());
        }
        Value reply = Value::MakeObject();
        reply.Set("result", std::move(result).Value());
        response.SetJson(200, reply);
    });
}

}  // namespace server
