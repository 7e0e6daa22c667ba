/*
 * Two routes read and write nodes of the data tree for a signed-in caller. Both handlers take the
 * same steps in the same order: identify the caller, parse the body, extract the path, then pass
 * the account and path to the tree service. The first step that fails settles the reply and ends
 * the request, so the tree is reached only with a known account and a well-formed request.
 */
#include "server/api/DataEndpoints.h"

#include "server/api/AccountService.h"
#include "server/api/Caller.h"
#include "server/api/JsonBody.h"
#include "server/api/Router.h"
#include "server/api/ServerContext.h"
#include "server/data/DataTreeService.h"
#include "server/functions/Arguments.h"

namespace server {

using engine::json::Value;

void DataEndpoints::Register(Router& router, ServerContext& context) {
    router.Exact("POST", "/v1/data/get", [&context](const HttpRequest& request, HttpResponse& response) {
        std::optional<Account> caller = Caller::Require(context.accounts, request, response);
        // Require was handed the response, so nothing is added here when no account comes back.
        if (!caller) return;
        Result<Value> body = JsonBody::ParseObject(request);
        if (!body) return response.SetError(body.GetStatus());
        Result<std::string> path = Arguments::String(body.Value(), "path", true);
        if (!path) return response.SetError(path.GetStatus());
        Result<std::optional<Value>> node = context.dataTree.Get(*caller, path.Value());
        if (!node) return response.SetError(node.GetStatus());
        Value reply = Value::MakeObject();
        // A missing node is a normal 200 reply, {"exists": false} without "value", not an error.
        reply.Set("exists", node.Value().has_value());
        if (node.Value()) reply.Set("value", std::move(*node.Value()));
        response.SetJson(200, reply);
    });

    router.Exact("POST", "/v1/data/set", [&context](const HttpRequest& request, HttpResponse& response) {
        std::optional<Account> caller = Caller::Require(context.accounts, request, response);
        if (!caller) return;
        Result<Value> body = JsonBody::ParseObject(request);
        if (!body) return response.SetError(body.GetStatus());
        Result<std::string> path = Arguments::String(body.Value(), "path", true);
        if (!path) return response.SetError(path.GetStatus());
        // An absent key and an explicit null are different requests: {"path": "a"} is refused,
        // while {"path": "a", "value": null} goes on to Set.
        const Value* value = body.Value().Find("value");
        if (!value) return response.SetError({StatusCode::InvalidArgument, "value is required (null removes)"});
        Status status = context.dataTree.Set(*caller, path.Value(), *value);
        if (!status.IsOk()) return response.SetError(status);
        response.SetJson(200, Value::MakeObject());
    });
}

}  // namespace server
