/*
 * Turns a request body into a JSON value or an InvalidArgument status, with a nesting limit passed
 * to the parser.
 */
#include "server/api/JsonBody.h"

#include "engine/json/Parse.h"

namespace server {

Result<engine::json::Value> JsonBody::Parse(const HttpRequest& request) {
    if (request.body.empty()) return Status(StatusCode::InvalidArgument, "the body must be JSON");
    engine::json::ParseResult parsed = engine::json::Parse(request.body, kMaxDepth);
    if (!parsed) return Status(StatusCode::InvalidArgument, "the body is not JSON: " + parsed.error.Describe());
    return std::move(parsed.value);
}

Result<engine::json::Value> JsonBody::ParseObject(const HttpRequest& request) {
    Result<engine::json::Value> body = Parse(request);
    // The type is checked only after a successful parse, so a parse error reaches the caller with
    // its own message.
    if (body && !body.Value().IsObject()) return Status(StatusCode::InvalidArgument, "the body must be a JSON object");
    return body;
}

}  // namespace server
